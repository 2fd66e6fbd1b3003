// What the player types, read the way the door reads it: a line at a time, its answers
// separated by ";" and used by one prompt after another (type-ahead).
#pragma once
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>

namespace zdsim {

// The line to the player closed (or a drop switch cut it).
struct LineClosed : std::runtime_error {
  LineClosed() : std::runtime_error("line closed") {}
};

class Keyboard {
 public:
  // get: next received byte, or -1 when the line has closed. echo: text to show the player.
  Keyboard(std::function<int()> get, std::function<void(const std::string&)> echo)
      : get_(std::move(get)), echo_(std::move(echo)) {}

  // The next answer. Leading and trailing blanks are dropped; an answer may be empty.
  // A line that ends with ";" (and blanks) gives no empty answer after it; a line of
  // nothing but blanks gives one empty answer.
  std::string Answer();
  // The next answer that is not empty (menu prompts pass over empty answers).
  std::string Command(const std::function<void()>& reprompt = {});
  // A whole line as typed (names, message text); an answer already typed ahead comes first.
  std::string Text();
  // One key, for questions answered without Return: blanks, ";" and line ends before it are
  // passed over. An answer typed ahead gives its first character.
  char Key();

  // Splits a line into answers (the rule of Answer); exposed for tests.
  static std::deque<std::string> Split(const std::string& line);
  bool Pending() const { return !pending_.empty(); }

 private:
  std::string ReadLine();
  int Byte();
  std::function<int()> get_;
  std::function<void(const std::string&)> echo_;
  std::deque<std::string> pending_;
};

}  // namespace zdsim
