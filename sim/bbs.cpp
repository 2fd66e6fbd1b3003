#include "bbs.h"

#include <cctype>
#include <cstdio>

#include "keyboard.h"
#include "state.h"

namespace zdsim {

namespace {
// Code page 437: the double-line box, the middle dot, and the no-break space.
const char* const kBanner =
    "\x1b[2J\x1b[H\x1b[1;36m"
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB\r\n"
    "\xBA  Starport\xFFNine BBS \xFA node 1        \xBA\r\n"
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC\x1b[0m\r\n";
const char* const kMenu = "\r\nMain menu:  D) Zephran Dominion door   G) Goodbye\r\nCommand: ";
}  // namespace

std::string Bbs::ReadLine(bool secret) {
  std::string line;
  for (;;) {
    int c = port_.Get();
    if (c < 0) throw LineClosed();
    ++taken_;
    if (holding_ && !secret) t_->Clear(taken_);  // no part of the password: written as it is read
    if (c == '\r') {
      Say("\r\n");
      return line;
    }
    if (c == '\n' || c == 0) continue;
    if (c == 8 || c == 127) {
      if (!line.empty()) {
        line.pop_back();
        Say("\b \b");
      }
      continue;
    }
    if (c < 0x20 || line.size() >= 40) continue;
    line += char(c);
    std::string echo = secret ? "*" : std::string(1, char(c));
    Say(echo);
  }
}

Session::End Bbs::Door() {
  State s = LoadState(path_);  // what changed in the file since counts
  Session session(s, path_, sw_, port_);
  Session::End end = session.Run();
  SaveState(s, path_);
  const char* why = end == Session::End::Left ? "left the game" : end == Session::End::Dropped ? "line dropped" : "line closed";
  if (t_) t_->Note(std::string("door ended: ") + why);
  return end;
}

void Bbs::LogonDone(size_t passwordFrom, bool ended) {
  if (!t_ || !holding_) return;
  holding_ = false;
  size_t n = passwordFrom == std::string::npos ? 0 : taken_ - passwordFrom - (ended ? 1 : 0);
  t_->Release(passwordFrom, n);
}

Session::End Bbs::Run() {
  // The transcript keeps the logon back until the password's bytes are known, to star them.
  size_t passwordFrom = std::string::npos;
  taken_ = 0;
  holding_ = t_ != nullptr;
  if (t_) t_->Hold();
  try {
    Say(kBanner);
    std::string name;
    while (name.empty()) {
      Say("\r\nEnter your name: ");
      name = ReadLine(false);
    }
    Say("Password: ");
    passwordFrom = taken_;
    ReadLine(true);  // any password will do here, and none is kept
    LogonDone(passwordFrom, true);
    Say("\r\nWelcome aboard, " + name + ".\r\n");
    for (;;) {
      Say(kMenu);
      std::string choice = ReadLine(false);
      char c = choice.empty() ? 0 : char(std::toupper((unsigned char)choice[0]));
      if (c == 'G') {
        Say("\r\nGoodbye, " + name + ". Call again!\r\n");
        return Session::End::Left;
      }
      if (c != 'D') continue;
      Session::End end = Door();
      if (end != Session::End::Left) return end;
    }
  } catch (const LineClosed&) {
    LogonDone(passwordFrom, false);
    return Session::End::LineClosed;
  }
}

}  // namespace zdsim
