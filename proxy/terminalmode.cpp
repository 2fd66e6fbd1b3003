// Terminal mode: the BBS on the player's own terminal, and the helper's programs started from
// the command key's menu on the same terminal, with the line handed to them.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "callrecorder.h"
#include "codepage.h"
#include "keymap.h"
#include "modeloop.h"
#include "modes.h"
#include "pollset.h"
#include "programs.h"
#include "screenfilter.h"
#include "terminal.h"

namespace zdproxy {

namespace {

constexpr int kLoneEscapeMs = 40;            // an ESC with nothing after it for so long is the ESC key

void WriteOut(const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  while (n > 0) {
    ssize_t w = ::write(1, p, n);
    if (w > 0) {
      p += w;
      n -= static_cast<std::size_t>(w);
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else if (w < 0 && errno == EAGAIN) {
      pollfd o{1, POLLOUT, 0};
      ::poll(&o, 1, 1000);
    } else {
      return;
    }
  }
}

class TerminalMode : public ModeLoop {
 public:
  TerminalMode(const Options& o, BbsConnection& bbs, DriverLine& line, SignalPipe& signals, CallRecorder* recorder)
      : ModeLoop(bbs, line, signals), options_(o), screen_(dosplat::HostTerminalIsUtf8()),
        keys_(dosplat::HostTerminalIsUtf8()), recorder_(recorder) {}

  int Run() {
    int columns, rows;
    terminal_.Size(columns, rows);
    bbs_.SetWindowSize(columns, rows);
    terminal_.Raw();
    // The BBS's first clear-screen wipes the notice below; the window's title keeps the key.
    if (terminal_.IsTerminal())
      WriteOut("\x1b]2;zdhproxy " + options_.host + " - " + KeyName(options_.commandKey) + " for the helper's menu\x07");
    WriteOut(Notice("Connected to " + CallName(options_) + ". " + KeyName(options_.commandKey) +
                    " opens the helper's menu."));
    WriteOut("[zdhproxy] A helper started in another terminal reaches the line with:\r\nexport ZDH_COM2=" +
             line_.Name() + "\r\n");
    Loop();
    if (recorder_) recorder_->End();
    terminal_.Restore();
    return status_;
  }

 private:
  bool ChildRunning() const { return child_.Running(); }

  void Step() override {
    PollSet fds;
    const Waits w = AddWaits(fds);
    // While a helper program runs, the keys are its own.
    std::size_t keys = !ChildRunning() && !keysClosed_ ? fds.Add(0) : PollSet::kNone;
    int timeout = keys_.Holding() ? kLoneEscapeMs : -1;
    int ready = Wait(fds, timeout);
    if (ready < 0) return;
    if (ready == 0) {
      SendKeys(keys_.Flush());
      return;
    }
    auto hit = [&fds](std::size_t i) { return fds.Ready(i); };
    // A driver that connects is seen before the end of the program that started it.
    if (hit(w.listen) && line_.Accept()) DriverAttached();
    if (hit(w.signals)) Signals();
    if (hit(w.bbs)) FromBbs();
    if (hit(w.driver)) FromDriver();
    if (hit(keys) && !done_) FromKeys();
  }

  void Signals() {
    for (int s; (s = signals_.Next()) != 0;) {
      if (s == SIGCHLD) {
        Reap();
      } else if (s == SIGWINCH) {
        int columns, rows;
        terminal_.Size(columns, rows);
        bbs_.SetWindowSize(columns, rows);
      } else if (!ChildRunning()) {
        Finish(kStopped);
      } else if (s == SIGTERM || s == SIGHUP) {  // passed on; the gateway ends after the program
        child_.Signal(s);
        stopping_ = true;
      }  // Ctrl-C and Ctrl-\ while a program runs are its own keys, not the gateway's

    }
  }

  void FromBbs() {
    std::string data;
    bool open = bbs_.Receive(&data);
    if (!data.empty()) {
      if (recorder_) recorder_->Bbs(data);
      ToDriver(data);
      if (!ChildRunning()) {
        WriteOut(screen_.Feed(data));
      } else if (!line_.Attached()) {
        held_.Add(data);
      }
    }
    if (!open) BbsHungUp();
  }

  void BbsHungUp() {
    NoCarrierToDriver();
    hungUp_ = true;
    if (!ChildRunning()) {
      WriteOut(Notice("The BBS hung up."));
      Finish(kBbsHungUp);
    }
  }

  void DriverAttached() {
    if (hungUp_) {  // a program that reaches for the line after the BBS went finds it dead
      line_.HangUp(kNoCarrier);
      return;
    }
    line_.Send(held_.Take());
    ownDriver_ = ChildRunning() && line_.PeerPid() == child_.Pid();
    if (!ownDriver_ && !ChildRunning())
      WriteOut(Notice("A helper started elsewhere has the line; your keys are held until it is done."));
  }

  void FromDriver() {
    std::string data;
    bool open = DriverToBbs(&data);
    if (!data.empty() && recorder_) recorder_->DriverTyped();
    if (!open) DriverLeft();
  }

  void DriverLeft() {
    if (!ownDriver_ && !ChildRunning()) {  // a helper started elsewhere let go: the held keys follow
      WriteOut(Notice("The helper is done; your keys go to the BBS again."));
      if (!heldKeys_.Empty()) SendToBbs(heldKeys_.Bytes());
    }
    heldKeys_.Clear();
    ownDriver_ = false;
  }

  void FromKeys() {
    char buf[512];
    ssize_t n = ::read(0, buf, sizeof buf);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) return;
      keysClosed_ = true;  // no more keys: the BBS stays until it hangs up
      return;
    }
    std::string plain;
    for (ssize_t i = 0; i < n && !ChildRunning() && !done_; ++i) {
      unsigned char c = static_cast<unsigned char>(buf[i]);
      if (menu_) {
        SendKeys(keys_.Feed(plain));
        plain.clear();
        menu_ = false;
        Choose(c);
      } else if (c == options_.commandKey) {
        SendKeys(keys_.Feed(plain) + keys_.Flush());
        plain.clear();
        menu_ = true;
        WriteOut("\r\n[zdhproxy] i input phase, o output phase, p planner, q hang up and quit: ");
      } else {
        plain += static_cast<char>(c);
      }
    }
    if (!ChildRunning() && !done_) SendKeys(keys_.Feed(plain));
  }

  void SendKeys(const std::string& bytes) {
    if (bytes.empty()) return;
    if (line_.Attached() && !ownDriver_) {  // a helper started elsewhere is typing
      heldKeys_.Add(bytes);
      return;
    }
    SendToBbs(bytes);
  }

  void SendToBbs(const std::string& bytes) {
    bbs_.Send(bytes);
    if (recorder_) recorder_->Keys(bytes);
  }

  void Choose(unsigned char c) {
    switch (c) {
      case 'i': case 'I': WriteOut("i\r\n"); StartPhase("input"); break;
      case 'o': case 'O': WriteOut("o\r\n"); StartPhase("output"); break;
      case 'p': case 'P': WriteOut("p\r\n"); Start("zdhelp", {}); break;
      case 'q': case 'Q':
        WriteOut("q\r\n");
        bbs_.Close();
        WriteOut(Notice("Hung up."));
        Finish(kQuit);
        break;
      default:
        if (c == options_.commandKey) {  // twice: the key itself goes to the BBS
          WriteOut("\r\n");
          SendKeys(std::string(1, static_cast<char>(c)));
        } else {
          WriteOut("\r\n");
        }
        break;
    }
  }

  void StartPhase(const char* phase) {
    if (line_.Attached()) {
      WriteOut(Notice("Another helper program has the line; wait until it is done."));
      return;
    }
    Start("zdhinout", {phase});
    if (recorder_ && ChildRunning()) recorder_->Phase(phase);
  }

  // Every program gets the line: a phase run from the planner's DOS shell reaches it too.
  void Start(const std::string& name, const std::vector<std::string>& args) {
    std::string path = FindProgram(name);
    if (path.empty()) {
      WriteOut(Notice(name + " was found neither beside zdhproxy nor on PATH."));
      return;
    }
    std::vector<std::string> argv = {path};
    argv.insert(argv.end(), args.begin(), args.end());
    terminal_.Restore();
    std::string error;
    if (!child_.Start(argv, LineEnvironment(line_.Name()), &error)) {
      terminal_.Raw();
      WriteOut(Notice(error));
      return;
    }
    childName_ = name + (args.empty() ? "" : " " + args[0]);
  }

  void Reap() {
    int st = 0;
    if (!child_.Ended(&st)) return;
    if (line_.Attached() && ownDriver_) {  // it ended: its end of the line is closed too
      line_.Detach();
      DriverLeft();
    }
    terminal_.Raw();
    std::string how = WIFEXITED(st) ? "status " + std::to_string(WEXITSTATUS(st)) : "a signal";
    WriteOut(Notice(childName_ + " ended (" + how + ")."));
    if (stopping_) {
      Finish(kStopped);
      return;
    }
    if (hungUp_) {
      WriteOut(Notice("The BBS hung up."));
      Finish(kBbsHungUp);
      return;
    }
    WriteOut(Notice("Back at the BBS. " + KeyName(options_.commandKey) + " opens the helper's menu."));
    WriteOut(screen_.Feed(held_.Take()));
  }

  const Options& options_;
  PlayerTerminal terminal_;
  ScreenFilter screen_;
  KeyTranslator keys_;
  CallRecorder* recorder_;  // --record's, or null
  ChildProgram child_;
  std::string childName_;
  HeldBytes held_{kHoldLimit, HeldBytes::WhenFull::DropOldest};  // BBS text for the helper program still starting
  HeldBytes heldKeys_{kHeldKeysLimit, HeldBytes::WhenFull::DropNew};  // the player's keys while a helper started elsewhere types
  bool ownDriver_ = false;  // the attached driver is the program started from the menu
  bool menu_ = false, hungUp_ = false, keysClosed_ = false, stopping_ = false;
};

}  // namespace

int RunTerminalMode(const Options& options, BbsConnection& bbs, DriverLine& line, SignalPipe& signals,
                    CallRecorder* recorder) {
  TerminalMode mode(options, bbs, line, signals, recorder);
  return mode.Run();
}

}  // namespace zdproxy
