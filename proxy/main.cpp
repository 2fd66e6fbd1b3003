// zdhproxy: the telnet gateway. It holds the connection to the BBS, lets the player play
// through it, and hands the line to zdhinout whenever a phase runs.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <sstream>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "callrecorder.h"
#include "calllog.h"
#include "callscript.h"
#include "driverline.h"
#include "password.h"
#include "listener.h"
#include "modes.h"
#include "options.h"
#include "signals.h"
#include "ssh.h"
#include "telnet.h"

using namespace zdproxy;

namespace {
constexpr int kConnectTimeoutMs = 30000;

// What was told on standard error, in the log too: a line of its own each.
void NoteEachLine(CallLog& log, const std::string& told) {
  // The prefix serves standard error only. "zdhproxy: a\n\nb" becomes the two notes "a" and "b":
  // empty lines are skipped, and a last line without a line end still counts.
  const std::string prefix = "zdhproxy: ";
  std::size_t start = 0;
  while (start < told.size()) {
    std::size_t end = told.find('\n', start);
    if (end == std::string::npos) end = told.size();
    std::string line = told.substr(start, end - start);
    if (line.rfind(prefix, 0) == 0) line.erase(0, prefix.size());
    if (!line.empty()) log.Note(line);
    start = end + 1;
  }
}

// Waits before the next call; false when a signal stops the gateway meanwhile.
bool WaitToCallAgain(SignalPipe& signals, int seconds) {
  // A fixed deadline on the steady clock: signals that do not stop the wait cannot lengthen it,
  // nor can a change of the system's time.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return true;
    pollfd p{signals.Fd(), POLLIN, 0};
    // The cast to milliseconds rounds down, so one is added: with 5.7 ms left the poll waits 6 and
    // wakes past the deadline instead of just before it. A wake-up by SIGCHLD or SIGWINCH alone
    // goes round again with the time that remains.
    if (::poll(&p, 1, static_cast<int>(left.count()) + 1) > 0)
      for (int s; (s = signals.Next()) != 0;)
        if (s != SIGCHLD && s != SIGWINCH) return false;
  }
}
}  // namespace

// Prepares everything local first, from the script and the log to the listening sockets and the
// helper's line, so that a mistake there ends the run before the BBS is called. The loop then
// makes the connection and hands it to one of three modes: call script, relay or terminal. The
// mode's result becomes the exit status.
int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, &error)) {
    std::fprintf(stderr, "zdhproxy: %s\n%s(zdhproxy --help for more)\n", error.c_str(), kUsageLines);
    return kBadCommandLine;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::fputs("zdhproxy (Zephran Dominion Helper) " ZDH_VERSION "\n", stdout);
    return 0;
  }
  std::vector<CallCommand> script;
  CallLog log;
  if (!options.callScript.empty()) {
    // Loaded before the log is opened, so a script with mistakes leaves the log file alone.
    // Without a call script no log is opened, whatever the options say.
    if (!LoadCallScript(options.callScript, &script, &error)) {
      std::istringstream lines(error);  // each wrong line of the script on a line of its own
      for (std::string l; std::getline(lines, l);) std::fprintf(stderr, "zdhproxy: %s\n", l.c_str());
      return kBadCommandLine;
    }
    if (!options.logPath.empty() && !log.Open(options.logPath, &error)) {
      std::fprintf(stderr, "zdhproxy: cannot write the log %s\n", error.c_str());
      return kNoSetup;
    }
  }
  CallRecorder recorder;
  if (!options.recordPath.empty() && !recorder.Open(options.recordPath, CallName(options), &error)) {
    std::fprintf(stderr, "zdhproxy: cannot record the call script: %s\n", error.c_str());
    return kNoSetup;
  }
  SignalPipe signals;

  int listenFd = -1, listenPort = 0;
  std::vector<int> listenFds;  // the loopback's: 127.0.0.1 and ::1
  // A negative port means no relay mode; 0 is a real request, for any free port.
  if (options.listenPort >= 0) {
    if (IsLoopbackName(options.bindAddress)) {
      // listenFd only repeats the first socket, as the sign that listening worked. listenFds holds
      // all of them and is what gets closed and passed on.
      if (ListenLoopback(options.listenPort, &listenFds, &listenPort, &error)) listenFd = listenFds[0];
    } else {
      listenFd = ListenTcp(options.bindAddress, options.listenPort, &listenPort, &error);
      if (listenFd >= 0) listenFds.push_back(listenFd);
    }
    if (listenFd < 0) {
      std::fprintf(stderr, "zdhproxy: cannot listen on %s\n", error.c_str());
      return kNoSetup;
    }
    if (!IsLoopback(options.bindAddress))
      std::fprintf(stderr,
                   "zdhproxy: warning: listening on %s, not only on this machine: anyone who can reach "
                   "it can use your BBS connection.\n",
                   options.bindAddress.c_str());
  }

  // Made once, outside the loop, so its path stays the same through every repeated call.
  DriverLine line;
  if (!line.Open(&error)) {
    std::fprintf(stderr, "zdhproxy: cannot make the helper's line: %s\n", error.c_str());
    for (int fd : listenFds) ::close(fd);
    return kNoSetup;
  }

  // One password for the whole call, whoever asks for it first, bounded by the script's timeout
  // as it stands when the call begins.
  CallPassword password(options.passwordCommand);
  // Only timeouts at the very top of the script count, and the last of them wins: 20 and then 60
  // before the first other command gives 60. A timeout further down does not change the password's
  // limit here.
  for (const CallCommand& c : script) {
    if (c.kind != CallCommand::Kind::Timeout) break;
    password.SetTimeout(static_cast<unsigned>(c.seconds));
  }
  const std::string call = CallName(options);
  // A call script calls again, when told to, while the BBS is busy or away.
  const int tries = options.callScript.empty() ? 1 : 1 + options.redialTries;
  int status = 0;
  // Counts from 1: with redialTries at 2 a script makes up to three calls. Another round comes
  // only through a continue; a call that ran its course reaches the break at the bottom.
  for (int attempt = 1;; ++attempt) {
    // Decides whether another call is due and announces it, but does not wait. In call 1 of 3 it
    // tells of "call 2 of 3"; in call 3 it says nothing and returns false. As it speaks, the
    // conditions below ask it last, once the failure is known to be worth another try.
    auto again = [&](const std::string& why) {
      if (attempt >= tries) return false;
      const int w = options.redialSeconds;
      std::string text = why + "; calling again in " + std::to_string(w) + (w == 1 ? " second" : " seconds") +
                         " (call " + std::to_string(attempt + 1) + " of " + std::to_string(tries) + ").";
      log.Note(text);
      // Told here as well only when the log goes elsewhere, so that the player does not read the
      // same line twice.
      if (log.ApartFromStderr()) std::fprintf(stderr, "zdhproxy: %s\n", text.c_str());
      return true;
    };
    // Kept apart from the announcement so that a caller can let go of its connection in between.
    // False means that the gateway should end with kStopped.
    auto wait = [&]() {
      if (WaitToCallAgain(signals, options.redialSeconds)) return true;
      log.Note("Stopped by a signal.");
      return false;
    };
    std::fprintf(stderr, "zdhproxy: calling %s ...\n", call.c_str());
    std::unique_ptr<BbsConnection> connection;
    if (options.way == Options::Way::Ssh) {
      SshCall ssh;
      ssh.user = options.user;
      ssh.host = options.host;
      ssh.port = options.port;
      ssh.knownHosts = options.knownHosts.empty() ? DefaultKnownHosts() : options.knownHosts;
      std::string hostKeyTold;
      connection = SshConnection::Call(ssh, password, &status, &error, &hostKeyTold);
      // Noted before the result is looked at, so that the log also has the host key's story when
      // the call was refused because of it.
      if (log.ToFile()) NoteEachLine(log, hostKeyTold);
      if (!connection) {
        if (status == kUnreachable)
          std::fprintf(stderr, "zdhproxy: cannot reach the BBS at %s: %s\n", call.c_str(), error.c_str());
        else
          std::fprintf(stderr, "zdhproxy: %s: %s\n", call.c_str(), error.c_str());
        if (log.ToFile()) log.Note("Cannot call " + call + ": " + error + ".");
        // Only an unreachable BBS is worth another call. Any other failure, such as a refused host
        // key, would come out the same and ends the run with its own status.
        if (status == kUnreachable && again("The BBS could not be reached")) {
          if (!wait()) return kStopped;
          continue;
        }
        for (int fd : listenFds) ::close(fd);
        return status;
      }
    } else {
      int fd = ConnectTcp(options.host, options.port, kConnectTimeoutMs, &error);
      if (fd < 0) {
        std::fprintf(stderr, "zdhproxy: cannot reach the BBS at %s: %s\n", call.c_str(), error.c_str());
        if (log.ToFile()) log.Note("Cannot reach the BBS at " + call + ": " + error + ".");
        if (again("The BBS could not be reached")) {
          if (!wait()) return kStopped;
          continue;
        }
        for (int fd : listenFds) ::close(fd);
        return kUnreachable;
      }
      connection = std::make_unique<TelnetConnection>(fd, TelnetConnection::Side::Client);
    }
    // From here on the modes see only the common interface and need not know whether the call went
    // by SSH or telnet.
    BbsConnection& bbs = *connection;

    if (!options.callScript.empty()) {
      // Standard input that is not a terminal means that nobody is there to answer.
      const bool unattended = !isatty(0);
      log.Note("Connected to " + call + "; running the call script " + options.callScript + ".");
      log.NewCall();
      // Starts false for each call; RunCallMode reports through it whether a phase began, which
      // rules out calling again.
      bool phaseBegun = false;
      status = RunCallMode(script, unattended, bbs, line, signals, log, password, &phaseBegun);
      // Before the first phase nothing was done: a BBS that hung up or sent an abort text is
      // called again. After it a rerun is the player's choice.
      if (!phaseBegun && (status == kBbsHungUp || status == kAborted) &&
          again(status == kBbsHungUp ? "The BBS hung up before the first phase" : "An abort text came before the first phase")) {
        // Drops the old connection before the wait, not after it, so that it is not kept through
        // the pause between calls.
        connection.reset();
        if (!wait()) return kStopped;
        continue;
      }
    } else if (listenFd >= 0) {
      std::printf("zdhproxy: connected to %s.\n", call.c_str());
      if (listenFds.size() == 2)
        std::printf("zdhproxy: point your BBS client at 127.0.0.1 port %d or ::1 port %d (telnet).\n",
                    listenPort, listenPort);
      else
        std::printf("zdhproxy: point your BBS client at %s port %d (telnet).\n",
                    IsLoopbackName(options.bindAddress) ? "127.0.0.1"
                    : options.bindAddress.find(':') != std::string::npos
                        ? ("[" + options.bindAddress + "]").c_str()
                        : options.bindAddress.c_str(),
                    listenPort);
      // The command stands on a line of its own, whole, to be copied.
      std::printf("zdhproxy: for zdhin and zdhout, in another terminal in the folder of your files:\n"
                  "export ZDH_COM2=%s\n",
                  line.Name().c_str());
      std::printf("zdhproxy: Ctrl-C hangs up.\n");
      // Standard output is held in a buffer when it is not a terminal, and relay mode runs as long
      // as the session does; without this the port and the export line could show up only at the
      // end.
      std::fflush(stdout);
      status = RunRelayMode(options, bbs, line, signals, listenFds);
      for (int fd : listenFds) ::close(fd);
    } else {
      // The recorder goes to terminal mode alone, and only when a record path was given; null
      // means that nothing is recorded.
      status = RunTerminalMode(options, bbs, line, signals, options.recordPath.empty() ? nullptr : &recorder);
    }
    break;
  }
  return status;  // each mode has said why it ended
}
