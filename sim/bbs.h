// The BBS around the door, for callers who come by telnet: its banner (in the PC's box
// characters), the logon, and a menu that opens the door (a game session) as often as the
// caller asks, or says goodbye. What is typed at the password question is starred in the
// transcript.
#pragma once
#include <string>

#include "session.h"
#include "switches.h"
#include "transcript.h"

namespace zdsim {

class Bbs {
 public:
  Bbs(std::string statePath, Switches sw, Port& port, Transcript* t)
      : path_(std::move(statePath)), sw_(sw), port_(port), t_(t) {}
  // One call: Left when the caller said goodbye, LineClosed or Dropped when the line went.
  Session::End Run();

 private:
  void Say(const std::string& text) { port_.Put(text.data(), text.size()); }
  // A line typed by the caller, shown back as typed (or as stars).
  std::string ReadLine(bool secret);
  Session::End Door();
  // The logon is over: the transcript writes what it kept back, the password starred
  // (from its first byte, npos: none typed yet; ended: its Return has come).
  void LogonDone(size_t passwordFrom, bool ended);

  std::string path_;
  Switches sw_;
  Port& port_;
  Transcript* t_;
  size_t taken_ = 0;  // bytes read from the caller since the call began
  bool holding_ = false;
};

}  // namespace zdsim
