// Where a call script's call is shown: standard output, or the --log file. What the BBS sends
// and what a phase shows are written as plain text, with the gateway's own lines between them,
// and the call's password never in it.
#pragma once

#include <string>
#include <string_view>

#include "logbudget.h"
#include "plaintext.h"
#include "secretfilter.h"

namespace zdproxy {

class CallLog {
 public:
  // Of the BBS's text, and of the phases' screens, the log keeps this much each.
  static constexpr std::size_t kTextLimit = std::size_t{4} << 20;

  CallLog();
  ~CallLog();
  CallLog(const CallLog&) = delete;
  CallLog& operator=(const CallLog&) = delete;

  // Appends to `path` (made 0600 when new) instead of standard output; false with the reason.
  bool Open(const std::string& path, std::string* error);
  bool ToFile() const { return fd_ != 1; }
  // Standard error is somewhere else than the log: a failure is told there as well.
  bool ApartFromStderr() const;

  void Bbs(std::string_view bytes);    // the BBS's bytes, in the PC's character set
  void Phase(std::string_view bytes);  // a phase's screen
  // "[zdhproxy] text" on a line of its own; the text must hold nothing secret.
  void Note(const std::string& text);
  // Never written from now on, in any form it takes in the log: its bytes, and the text the
  // BBS's echo of them or a phase's becomes.
  void Watch(std::string_view secret);
  // The BBS's last line of text so far.
  std::string LastBbsLine() const { return lastBbs_.Text(); }
  // Another call begins: its last line is its own.
  void NewCall() { lastBbs_ = LastLine(); }
  // A phase has ended: when its screen went past the limit, how much was left out and its last
  // lines.
  void PhaseEnded();
  // Also says how much of the BBS's text was left out, if any.
  void Flush();

 private:
  void Write(const std::string& plain);

  int fd_ = 1;
  PlainText bbs_, phase_;
  LastLine lastBbs_;
  SecretFilter secret_;
  LogBudget bbsBudget_{kTextLimit}, phaseBudget_{kTextLimit};
  std::size_t bbsLeftOutTold_ = 0, phaseLeftOutTold_ = 0;
  bool utf8_;
  std::string shown_[2];  // the secret as the BBS's text and as a phase's text show it
  bool lineStart_ = true;
};

}  // namespace zdproxy
