// Test support for the gateway end to end: the simulated game as a telnet BBS (zdsim serve
// --telnet on a loopback port), zdhproxy started against it, and a player who logs in and
// opens the door.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "process.h"
#include "simgame.h"

namespace zdtest {

constexpr const char* CommandKey = "\x1d";
constexpr const char* Menu = "q hang up and quit: ";
constexpr const char* StartScreen = "Press any key to continue.";
// The end screen's last line: with no sound to hear no tune follows it.
constexpr const char* EndScreen = "insure a clean termination of Zephran Dominion.";
constexpr const char* BackAtBbs = "Back at the BBS.";

// One call of the BBS: the game of the current directory's game.zds, the received bytes
// recorded in session.log.
class TelnetBbs {
 public:
  bool Start(const std::string& switches = "") {
    sim_ = std::make_unique<Child>();
    std::vector<std::string> argv = {SimGame::Bin("zdsim"), "serve", "game.zds", "--tcp", "0", "--telnet",
                                     "--transcript", "session.log"};
    std::istringstream words(switches);
    for (std::string w; words >> w;) argv.push_back(w);
    if (!sim_->Start(argv, "") || !sim_->WaitForOutput("\n", 20000)) return false;
    std::string out = sim_->Output();
    std::string first = out.substr(0, out.find('\n'));
    if (first.rfind("tcp:", 0) != 0) return false;
    address_ = first.substr(4);
    return true;
  }
  const std::string& Address() const { return address_; }
  int End(int ms = 30000) { return sim_ ? sim_->Wait(ms) : -1; }
  std::string Log() const { return ReadFile("session.log"); }

 private:
  std::unique_ptr<Child> sim_;
  std::string address_;
};

// zdhproxy with `args`; the terminal's character set is UTF-8 unless `locale` says otherwise.
inline std::unique_ptr<Child> StartGateway(const std::vector<std::string>& args,
                                           const std::string& locale = "C.UTF-8") {
  auto g = std::make_unique<Child>();
  std::vector<std::string> argv = {SimGame::Bin("zdhproxy")};
  argv.insert(argv.end(), args.begin(), args.end());
  g->Start(argv, "", {"LC_ALL=" + locale, "ZDH_SPEAKER=off"});
  return g;
}

// Waits for `text` after what had been seen when the wait began: a screen shown again counts.
class Watch {
 public:
  explicit Watch(Child& c) : c_(c), mark_(c.Output().size()) {}
  bool For(const std::string& text, int ms = 60000) {
    bool ok = c_.WaitForOutput(text, ms, mark_);
    std::string out = c_.Output();
    std::size_t at = out.find(text, mark_);
    if (ok && at != std::string::npos) mark_ = at + text.size();
    return ok;
  }
  void Type(const std::string& keys) { c_.Type(keys); }
  // Waits for `text`, then types `keys`.
  bool Answer(const std::string& text, const std::string& keys, int ms = 60000) {
    if (!For(text, ms)) return false;
    Type(keys);
    return true;
  }

 private:
  Child& c_;
  std::size_t mark_;
};

// From the banner to the door's first screen.
inline bool LogInAndOpenTheDoor(Watch& w, const std::string& name = "Bob") {
  return w.Answer("Enter your name: ", name + "\r") && w.Answer("Password: ", "secret\r") &&
         w.Answer("Command: ", "d\r") && w.For("Hit ENTER to begin.");
}

constexpr const char* OwnCommands = "Press ESC now or at the MAIN COMMAND prompt when done.";

// A phase from the command key: a key for the driver's start screen, ESC for the player's own
// commands of the output phase (a database built by the input phase offers them), the end
// screen, and the gateway back at the BBS.
inline bool PhaseFromTheCommandKey(Watch& w, char choice, int ms = 240000) {
  w.Type(CommandKey);
  if (!w.Answer(Menu, std::string(1, choice))) return false;
  if (!w.Answer(StartScreen, " ")) return false;
  if (choice == 'o' && !w.Answer(OwnCommands, "\x1b")) return false;
  if (!w.For(EndScreen, ms)) return false;
  return w.For(BackAtBbs);
}

// The line's name that the gateway prints: "unix:/tmp/zdhproxy-XXXXXX/line".
inline std::string LineName(const std::string& output) {
  std::size_t at = output.find("ZDH_COM2=");
  if (at == std::string::npos) return "";
  std::size_t end = output.find_first_of("\r\n", at);
  return output.substr(at + 9, end - at - 9);
}

}  // namespace zdtest
