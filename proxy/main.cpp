// zdhproxy: the telnet gateway. It holds the connection to the BBS, lets the player play
// through it, and hands the line to zdhinout whenever a phase runs.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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
}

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
    if (!LoadCallScript(options.callScript, &script, &error)) {
      std::fprintf(stderr, "zdhproxy: %s\n", error.c_str());
      return kBadCommandLine;
    }
    if (!options.logPath.empty() && !log.Open(options.logPath, &error)) {
      std::fprintf(stderr, "zdhproxy: cannot write the log %s\n", error.c_str());
      return kNoSetup;
    }
  }
  SignalPipe signals;

  int listenFd = -1, listenPort = 0;
  std::vector<int> listenFds;  // the loopback's: 127.0.0.1 and ::1
  if (options.listenPort >= 0) {
    if (IsLoopbackName(options.bindAddress)) {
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

  DriverLine line;
  if (!line.Open(&error)) {
    std::fprintf(stderr, "zdhproxy: cannot make the helper's line: %s\n", error.c_str());
    for (int fd : listenFds) ::close(fd);
    return kNoSetup;
  }

  // One password for the whole call, whoever asks for it first.
  CallPassword password(options.passwordCommand);
  const std::string call = CallName(options);
  std::fprintf(stderr, "zdhproxy: calling %s ...\n", call.c_str());
  std::unique_ptr<BbsConnection> connection;
  if (options.way == Options::Way::Ssh) {
    SshCall ssh;
    ssh.user = options.user;
    ssh.host = options.host;
    ssh.port = options.port;
    ssh.knownHosts = options.knownHosts.empty() ? DefaultKnownHosts() : options.knownHosts;
    int status = 0;
    connection = SshConnection::Call(ssh, password, &status, &error);
    if (!connection) {
      if (status == kUnreachable)
        std::fprintf(stderr, "zdhproxy: cannot reach the BBS at %s: %s\n", call.c_str(), error.c_str());
      else
        std::fprintf(stderr, "zdhproxy: %s: %s\n", call.c_str(), error.c_str());
      if (log.ToFile()) log.Note("Cannot call " + call + ": " + error + ".");
      for (int fd : listenFds) ::close(fd);
      return status;
    }
  } else {
    int fd = ConnectTcp(options.host, options.port, kConnectTimeoutMs, &error);
    if (fd < 0) {
      std::fprintf(stderr, "zdhproxy: cannot reach the BBS at %s: %s\n", call.c_str(), error.c_str());
      if (log.ToFile()) log.Note("Cannot reach the BBS at " + call + ": " + error + ".");
      for (int fd : listenFds) ::close(fd);
      return kUnreachable;
    }
    connection = std::make_unique<TelnetConnection>(fd, TelnetConnection::Side::Client);
  }
  BbsConnection& bbs = *connection;

  int status;
  if (!options.callScript.empty()) {
    const bool unattended = !isatty(0);
    log.Note("Connected to " + call + "; running the call script " + options.callScript + ".");
    status = RunCallMode(script, unattended, bbs, line, signals, log, password);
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
    std::fflush(stdout);
    status = RunRelayMode(options, bbs, line, signals, listenFds);
    for (int fd : listenFds) ::close(fd);
  } else {
    status = RunTerminalMode(options, bbs, line, signals);
  }
  return status;  // each mode has said why it ended
}
