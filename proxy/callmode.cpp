// Call mode: a call script logs in, opens the door and runs the phases, with nobody needed at
// the keyboard; what the BBS and the phases show goes to the call's log as plain text.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "modeloop.h"
#include "modes.h"
#include "phasereceipt.h"
#include "phasestatus.h"
#include "pollset.h"
#include "plaintext.h"
#include "programs.h"
#include "codepage.h"

namespace zdproxy {

namespace {

constexpr std::size_t kSeenLimit = 1 << 16;  // BBS text kept for the next expect
// A phase told of a hang-up (its carrier dropped) ends at once; one that has not ended after
// this long is stopped as by a Ctrl-Break, its files closed whole.
constexpr auto kHangUpGrace = std::chrono::seconds(10);

using Clock = std::chrono::steady_clock;

class CallMode : public ModeLoop {
 public:
  CallMode(const std::vector<CallCommand>& script, bool unattended, BbsConnection& bbs, DriverLine& line,
           SignalPipe& signals, CallLog& log, CallPassword& password)
      : ModeLoop(bbs, line, signals), script_(script), unattended_(unattended), log_(log), password_(password) {}

  bool PhaseBegun() const { return phaseBegun_; }

  int Run() {
    bbs_.SetWindowSize(80, 25);
    while (!done_) {
      if (!expecting_ && !sleeping_ && !ChildRunning()) {
        Next();
      } else {
        Step();
      }
    }
    if (bbs_.IsOpen()) {
      bbs_.Close();
      log_.Note("Hung up.");
    }
    log_.Flush();
    return status_;
  }

 private:
  bool ChildRunning() const { return child_.Running(); }
  const CallCommand& Current() const { return script_[pc_ - 1]; }
  std::string Where() const {
    return "line " + std::to_string(Current().line) + " (" + DescribeCommand(Current()) + ")";
  }

  // Runs commands until one has to wait, or the script's end.
  void Next() {
    if (pc_ >= script_.size()) {
      log_.Note("The call script ran to its end.");
      Finish(ordersNotTaken_ ? NotTakenStatus : kQuit);  // the phase did its work: the call ends with it
      return;
    }
    const CallCommand& c = script_[pc_++];
    switch (c.kind) {
      case CallCommand::Kind::Timeout:
        seconds_ = c.seconds;
        break;
      case CallCommand::Kind::Expect:
        expecting_ = true;
        deadline_ = Clock::now() + std::chrono::seconds(seconds_);
        Match();  // what the BBS said before it hung up counts
        if (expecting_ && !bbs_.IsOpen()) HungUpWhileExpecting();
        break;
      case CallCommand::Kind::Send:
        if (!bbs_.IsOpen()) return Fail(kBbsHungUp, "the BBS hung up");
        bbs_.Send(c.text);
        break;
      case CallCommand::Kind::Password: {
        if (!bbs_.IsOpen()) return Fail(kBbsHungUp, "the BBS hung up");
        std::string why;
        password_.SetTimeout(static_cast<unsigned>(seconds_));
        const Secret* pw = password_.Get("Password for the call script: ", &why);
        if (!pw) return Fail(kLoginRefused, "no password: " + why);
        log_.Watch(pw->view());
        bbs_.Send(pw->view());
        bbs_.Send("\r");
        break;
      }
      case CallCommand::Kind::Phase:
        StartPhase(c.text);
        break;
      case CallCommand::Kind::Label:
        break;
      case CallCommand::Kind::Goto:
        Jump(c.target);
        break;
      case CallCommand::Kind::Abort:
        aborts_.push_back(&c);
        if (c.text.size() > abortLongest_) abortLongest_ = c.text.size();
        abortSeen_.clear();  // what comes from now on
        break;
      case CallCommand::Kind::AbortClear:
        aborts_.clear();
        abortLongest_ = 0;
        abortSeen_.clear();
        break;
      case CallCommand::Kind::Sleep:
        sleeping_ = bbs_.IsOpen();  // a BBS gone already: the next command says so
        sleepUntil_ = Clock::now() + std::chrono::milliseconds(c.milliseconds);
        break;
      case CallCommand::Kind::Log:
        log_.Note("script, line " + std::to_string(c.line) + ": " + Readable(c.text));
        break;
    }
  }

  // Goes on after the label at script_[target]; the call ends when it has jumped too often.
  void Jump(int target) {
    if (++jumps_ > kMaxJumps) {
      return Fail(kScriptLoop, "the call has jumped " + std::to_string(kMaxJumps) + " times; the loop through label " +
                                   script_[target].text + " (line " + std::to_string(script_[target].line) +
                                   ") ends it");
    }
    pc_ = static_cast<std::size_t>(target) + 1;
  }

  // A log line's bytes as the log shows the BBS's: PC characters as UTF-8 where the locale
  // takes it, no control characters.
  static std::string Readable(const std::string& bytes) {
    const bool utf8 = dosplat::HostTerminalIsUtf8();
    std::string s;
    for (char ch : bytes) {
      unsigned char b = static_cast<unsigned char>(ch);
      if (b < 0x20 || b == 0x7F) s += ' ';
      else if (b >= 0x80 && utf8) s += dosplat::Cp437ToUtf8(b);
      else s += ch;
    }
    return s;
  }

  void Fail(int status, const std::string& why) {
    std::string text = Where() + ": " + why;
    log_.Note(text);
    if (log_.ApartFromStderr()) std::fprintf(stderr, "zdhproxy: %s\n", text.c_str());
    Finish(status);
  }

  void Step() override {
    PollSet fds;
    const Waits w = AddWaits(fds);
    std::size_t screen = screenFd_ >= 0 ? fds.Add(screenFd_) : PollSet::kNone;
    int timeout = -1;
    auto until = [&timeout](Clock::time_point t) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
      int ms = left < 0 ? 0 : static_cast<int>(left) + 1;
      if (timeout < 0 || ms < timeout) timeout = ms;
    };
    if (expecting_) until(deadline_);
    if (sleeping_) until(sleepUntil_);
    if (hungUpInPhase_ && !phaseStopped_ && ChildRunning()) until(hangUpDeadline_);
    if (Wait(fds, timeout) < 0) return;
    auto hit = [&fds](std::size_t i) { return fds.Ready(i); };
    if (hit(w.listen) && line_.Accept()) DriverAttached();
    if (hit(screen)) FromPhase();
    if (hit(w.bbs)) FromBbs();
    if (hit(w.driver)) FromDriver();
    if (hit(w.signals)) Signals();
    if (!done_ && expecting_ && Clock::now() >= deadline_) ExpectTimedOut();
    if (sleeping_ && Clock::now() >= sleepUntil_) sleeping_ = false;
    if (!done_ && hungUpInPhase_ && !phaseStopped_ && ChildRunning() && Clock::now() >= hangUpDeadline_) {
      log_.Note("The phase did not end after the hang-up: it is stopped.");
      child_.Signal(SIGHUP);
      phaseStopped_ = true;
    }
  }

  void Signals() {
    for (int s; (s = signals_.Next()) != 0;) {
      if (s == SIGCHLD) {
        Reap();
      } else if (s == SIGWINCH) {
        // no terminal's size to follow: the BBS keeps 80 x 25
      } else if (!ChildRunning()) {
        log_.Note("Stopped by a signal.");
        Finish(kStopped);
      } else if (s != SIGINT || unattended_) {  // passed on: the phase ends as after a Ctrl-Break
        child_.Signal(s);
        stopping_ = true;
      }  // Ctrl-C at the terminal of an attended call is the phase's own key
    }
  }

  void FromBbs() {
    std::string data;
    bool open = bbs_.Receive(&data);
    const CallCommand* abort = data.empty() ? nullptr : AbortText(data);
    if (abort && !ChildRunning()) log_.Bbs(data);  // the text that ends the call is in the log
    if (abort) return Aborted(*abort);
    if (!data.empty()) {
      if (ChildRunning()) {
        if (line_.Attached()) {
          line_.Send(data);
          Seen(data);  // what the BBS says after the phase last typed is the next expect's
        } else {
          held_.Add(data);
        }
      } else {
        Shown(data);
      }
    }
    if (!open) BbsHungUp();
  }

  // The BBS's text with no phase running: logged, and looked at by the expect.
  void Shown(const std::string& data) {
    log_.Bbs(data);
    Seen(data);
    if (expecting_) Match();
  }

  void Seen(const std::string& data) {
    seen_ += strip_.Feed(data);
    if (seen_.size() > kSeenLimit) seen_.erase(0, seen_.size() - kSeenLimit);
  }

  // The abort whose text the BBS's bytes complete, if any.
  const CallCommand* AbortText(const std::string& data) {
    if (aborts_.empty()) return nullptr;
    abortSeen_ += abortStrip_.Feed(data);
    const CallCommand* hit = nullptr;
    for (const CallCommand* a : aborts_)
      if (!hit && abortSeen_.find(a->text) != std::string::npos) hit = a;
    if (abortSeen_.size() >= abortLongest_) abortSeen_.erase(0, abortSeen_.size() - (abortLongest_ - 1));
    return hit;
  }

  // An abort text came: the call ends now, a running phase told as by a hang-up.
  void Aborted(const CallCommand& abort) {
    std::string text = "line " + std::to_string(abort.line) + " (" + DescribeCommand(abort) +
                       "): the BBS sent it; the call ends";
    log_.Note(text);
    if (log_.ApartFromStderr()) std::fprintf(stderr, "zdhproxy: %s\n", text.c_str());
    expecting_ = sleeping_ = false;
    Finish(kAborted);
  }

  // Any of the expect's texts; the one that came first is taken, and the next expect looks on
  // from its end.
  void Match() {
    const CallCommand& c = Current();
    std::size_t best = std::string::npos;
    for (const std::string& text : c.texts) {
      std::size_t at = seen_.find(text);
      if (at != std::string::npos && (best == std::string::npos || at + text.size() < best)) best = at + text.size();
    }
    if (best == std::string::npos) return;
    seen_.erase(0, best);
    expecting_ = false;
  }

  void ExpectTimedOut() {
    expecting_ = false;
    const std::string waited = std::to_string(seconds_) + (seconds_ == 1 ? " second" : " seconds");
    if (Current().target >= 0) {
      log_.Note(Where() + ": nothing of it came in " + waited + "; going on at label " + Current().label + ".");
      return Jump(Current().target);
    }
    Fail(kExpectTimedOut,
         "nothing of it came in " + waited + "; the last line on the screen: \"" + log_.LastBbsLine() + "\"");
  }

  void BbsHungUp() {
    NoCarrierToDriver();
    if (ChildRunning()) {
      log_.Note("The BBS hung up.");
      hungUpInPhase_ = true;
      hangUpDeadline_ = Clock::now() + kHangUpGrace;
      return;  // the phase ends as it does without a carrier; the call after it
    }
    sleeping_ = false;  // the next command finds the BBS gone
    if (expecting_) HungUpWhileExpecting();
  }

  void HungUpWhileExpecting() {
    expecting_ = false;
    Fail(kBbsHungUp, "the BBS hung up; the last line on the screen: \"" + log_.LastBbsLine() + "\"");
  }

  void StartPhase(const std::string& phase) {
    std::string path = FindProgram("zdhinout");
    if (path.empty()) return Fail(kNoSetup, "zdhinout was found neither beside zdhproxy nor on PATH");
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return Fail(kNoSetup, std::string("no pipe for the phase's screen"));
    int in = unattended_ ? ::open("/dev/null", O_RDONLY | O_CLOEXEC) : -1;
    std::vector<std::string> env = LineEnvironment(line_.Name());
    if (unattended_) env.push_back("ZDH_UNATTENDED=" + std::to_string(seconds_));
    std::string error;
    if (bbs_.IsOpen()) {
      log_.Note("Running the " + phase + " phase" + (unattended_ ? " with nobody at the keyboard." : "."));
      child_.Start({path, phase}, env, &error, ChildStdio{in, pipeFds[1], pipeFds[1]});
    } else {
      error = "the BBS hung up";
    }
    if (in >= 0) ::close(in);
    ::close(pipeFds[1]);
    if (!child_.Running()) {
      ::close(pipeFds[0]);
      return Fail(bbs_.IsOpen() ? kNoSetup : kBbsHungUp, error);
    }
    screenFd_ = pipeFds[0];
    phaseBegun_ = true;
    seen_.clear();
  }

  void DriverAttached() {
    if (!ChildRunning() || line_.PeerPid() != child_.Pid()) {  // only the script's own phase has the line
      line_.HangUp(kLineInUse);
      return;
    }
    if (!bbs_.IsOpen()) {
      line_.HangUp(kNoCarrier);
      return;
    }
    const std::string held = held_.Take();
    line_.Send(held);
    Seen(held);
  }

  void FromDriver() {
    std::string data;
    bool open = DriverToBbs(&data);
    if (!data.empty()) seen_.clear();
    if (!open) line_.Detach();
  }

  void FromPhase() {
    char buf[4096];
    ssize_t n = ::read(screenFd_, buf, sizeof buf);
    if (n > 0) {
      log_.Phase(std::string_view(buf, static_cast<std::size_t>(n)));
    } else if (n == 0 || errno != EINTR) {
      ::close(screenFd_);
      screenFd_ = -1;
    }
  }

  void Reap() {
    int st = 0;
    if (!child_.Ended(&st)) return;
    while (screenFd_ >= 0) FromPhase();  // the rest of its screen (its end of the pipe is closed)
    log_.PhaseEnded();
    if (line_.Attached()) line_.Detach();
    const std::string phase = Current().text;
    int status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    std::string how = WIFEXITED(st) ? "status " + std::to_string(status) : "signal " + std::to_string(WTERMSIG(st));
    if (stopping_) {
      log_.Note("The " + phase + " phase ended (" + how + "). Stopped by a signal.");
      return Finish(kStopped);
    }
    if (hungUpInPhase_ && status != 0) {
      return Fail(kBbsHungUp, "the BBS hung up during the " + phase + " phase");
    }
    if (WIFEXITED(st) && status == NotTakenStatus && phase == "output") {
      ordersNotTaken_ = true;
      log_.Note("The output phase ended (status " + std::to_string(NotTakenStatus) +
                "): the game did not take every order; its receipt names them (zdhinout receipt).");
      TellNotTaken();
    } else if (status != 0) {
      return Fail(status, "the " + phase + " phase ended with " + how);
    } else {
      log_.Note("The " + phase + " phase ended (status 0).");
    }
    if (!held_.Empty()) Shown(held_.Take());
  }

  // The receipt's lines of the orders not taken, and its totals, on standard error as well as
  // in the log (where the phase's screen has them), so that cron's mail carries them.
  void TellNotTaken() {
    if (!log_.ApartFromStderr()) return;
    std::vector<std::string> lines;
    std::string error;
    if (!ReceiptNotices(FindProgram("zdhinout"), &lines, &error)) {
      log_.Note("The receipt's lines could not be read: " + error + ".");
      std::fprintf(stderr, "zdhproxy: the game did not take every order of the output phase; "
                           "zdhinout receipt could not say which (%s)\n", error.c_str());
      return;
    }
    for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
  }

  void Finish(int status) override {
    ModeLoop::Finish(status);
    child_.HangUpAndWait();  // the call ends under it: the phase is told as by a hang-up
    if (screenFd_ >= 0) {
      while (screenFd_ >= 0) FromPhase();
    }
  }

  const std::vector<CallCommand>& script_;
  bool unattended_;
  CallLog& log_;
  CallPassword& password_;
  EscapeStripper strip_;
  std::size_t pc_ = 0;
  int seconds_ = kDefaultExpectSeconds;
  bool expecting_ = false;
  Clock::time_point deadline_;
  std::string seen_;  // the BBS's text (no escape sequences) not yet taken by an expect
  HeldBytes held_{kHoldLimit, HeldBytes::WhenFull::DropOldest};  // BBS text for a phase that has not attached yet
  ChildProgram child_;
  int screenFd_ = -1;
  bool stopping_ = false;
  bool ordersNotTaken_ = false;
  bool hungUpInPhase_ = false, phaseStopped_ = false;
  Clock::time_point hangUpDeadline_;
  bool sleeping_ = false, phaseBegun_ = false;
  Clock::time_point sleepUntil_;
  int jumps_ = 0;
  std::vector<const CallCommand*> aborts_;  // the abort texts in force
  std::size_t abortLongest_ = 0;
  EscapeStripper abortStrip_;
  std::string abortSeen_;  // the BBS's last text, as long as an abort text less one
};

}  // namespace

int RunCallMode(const std::vector<CallCommand>& script, bool unattended, BbsConnection& bbs, DriverLine& line,
                SignalPipe& signals, CallLog& log, CallPassword& password, bool* phaseBegun) {
  CallMode mode(script, unattended, bbs, line, signals, log, password);
  int status = mode.Run();
  if (phaseBegun) *phaseBegun = mode.PhaseBegun();
  return status;
}

}  // namespace zdproxy
