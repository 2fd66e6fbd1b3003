// The game's answer to one order: what it says between the order's keys and its next command
// prompt, as its own words (the questions the keys answered, the prompts and the texts the
// phase waits for left out), and whether those words say it refused the order.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The game's text while the orders are given, and where each order's keys went into it. The
// phase types ahead of the game (it goes on at the first prompt that comes, while the game may
// still be answering the keys before), and the game answers the keys in turn: so an order's
// answer runs from the game's echo of its keys to the echo of the next order's. Where the game
// does not echo the keys, from the moment they were typed.
class AnswerStream {
 public:
  void Feed(char c);
  // Keys typed for order `order` (-1: for the order noted next), as SendString takes them.
  void Typed(int order, const std::string& keys);
  // The keys typed for the order noted next belong to `order`.
  void Belongs(int order);
  // The game's words (GameWords) for the orders whose keys were typed, in the order typed (a
  // later typing of an order gives its answer anew): every typing whose answer may still grow,
  // and those settled since the last call; once the next order's echo has come an answer is
  // settled and not given again.
  std::vector<std::pair<int, std::string>> Take();
  void Clear();

 private:
  struct Typing {
    int order;
    std::string echo;  // the keys' first line as the game echoes it; empty: none to look for
    std::size_t at;    // the bytes received when the keys were typed
  };
  std::string bytes_;
  std::vector<Typing> typed_;
  std::vector<std::size_t> echoAt_, start_;  // where each typing's echo and answer begin
  std::vector<bool> echoed_;                 // its echo found (or none to look for)
  std::size_t settled_ = 0;                  // typings before it are settled and given
};

// The game's words for an order of the phase, as Words() makes them from its bytes.
std::string GameWords(const std::string& bytes);
// True when the words say the order was not carried out ("is not at one of your worlds",
// "has no empty transports", "lacks the firepower", "is outside the galaxy", ...).
bool SaysRefused(const std::string& words);
