// `zdhproxy --record`: the call script of a call the player makes by hand, written as the call
// goes. Each line the player sends becomes an expect of the end of what the BBS showed before
// it and a send of its keys; a line the BBS did not echo, or echoed as stars, becomes
// `password` (its keys are never written); the command key's phases become `phase` lines.
#pragma once

#include <string>
#include <string_view>

#include "plaintext.h"

namespace zdproxy {

class CallRecorder {
 public:
  CallRecorder() = default;
  ~CallRecorder();
  CallRecorder(const CallRecorder&) = delete;
  CallRecorder& operator=(const CallRecorder&) = delete;

  // Makes `path`, a new file of mode 0600, and writes the script's first lines; false with the
  // reason in *error. `call` names the BBS in its first comment.
  bool Open(const std::string& path, const std::string& call, std::string* error);

  void Bbs(std::string_view bytes);   // what the BBS sent, to the player or to a phase
  void Keys(std::string_view bytes);  // the player's keys, as they go to the BBS
  void DriverTyped();                 // a phase typed: what the BBS showed before was the phase's
  void Phase(const std::string& phase);  // the command key started "input" or "output"
  void End();                         // the call is over: the line being typed is written too

  // The end of the BBS's text a recorded expect waits for: its last line with text, up to its
  // last 30 characters in whole words.
  static std::string Prompt(const std::string& shown);

 private:
  void TryLine();    // the sent line once its echo shows whether it was a secret
  void WriteLine();  // the line being typed, with its expect
  void Write(const std::string& text);

  int fd_ = -1;
  EscapeStripper strip_;
  std::string shown_;   // the BBS's text since the last line or phase went
  std::string keys_;    // the line being typed
  std::string prompt_;  // what it answers
  std::string echo_;    // the BBS's text since the line's first key
  bool typing_ = false, sent_ = false;  // a line begun; its Return typed
};

}  // namespace zdproxy
