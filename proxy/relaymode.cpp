// Relay mode: the player keeps his own BBS client, which connects to the gateway; a driver
// started from another terminal attaches through the line. While it types, the client sees
// what the BBS sends and its keys are held, then sent when the driver lets go.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "modeloop.h"
#include "modes.h"
#include "pollset.h"
#include "peeruser.h"
#include "refusals.h"

namespace zdproxy {

namespace {

const char* const kClientInUse = "\r\nzdhproxy: another BBS client is connected already.\r\n";
const char* const kOtherUser =
    "\r\nzdhproxy: this BBS connection is for the user who runs the gateway; no one else can connect.\r\n";
const char* const kUnknownUser =
    "\r\nzdhproxy: the gateway cannot tell which user connected, so it lets no one in that way.\r\n";

class RelayMode : public ModeLoop {
 public:
  RelayMode(const Options& o, BbsConnection& bbs, DriverLine& line, SignalPipe& signals,
            const std::vector<int>& listenFds)
      : ModeLoop(bbs, line, signals), options_(o), listenFds_(listenFds), ownUserOnly_(IsLoopback(o.bindAddress)) {}

  int Run() { return Loop(); }

 private:
  void Step() override {
    PollSet fds;
    const Waits w = AddWaits(fds);
    std::vector<std::size_t> listen;
    for (int fd : listenFds_) listen.push_back(fds.Add(fd));
    std::size_t client = client_ ? fds.Add(client_->Fd()) : PollSet::kNone;
    refusals_.AddTo(fds.Entries());
    if (Wait(fds, SoonerOf(refusals_.TimeoutMs(), report_.TimeoutMs())) < 0) return;
    refusals_.Serve(fds.Entries());
    if (const std::string due = report_.Due(); !due.empty()) SayLine(due);
    auto hit = [&fds](std::size_t i) { return fds.Ready(i); };
    if (hit(w.signals)) Signals();
    if (!done_ && hit(w.bbs)) FromBbs();
    // A client that went away is seen before the next one is let in.
    if (!done_ && hit(client)) FromClient();
    for (std::size_t i = 0; i < listen.size(); ++i)
      if (!done_ && hit(listen[i])) ClientConnects(listenFds_[i]);
    if (!done_ && hit(w.listen) && line_.Accept()) DriverAttached();
    if (!done_ && hit(w.driver)) FromDriver();
  }

  void Signals() {
    for (int s; (s = signals_.Next()) != 0;) {
      if (s == SIGCHLD) {
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {}
      } else if (s == SIGINT) {  // Ctrl-C in the gateway's terminal: the player hangs up
        Say("hung up.");
        ToClient(Notice("The gateway hung up."));
        Finish(kQuit);
      } else if (s != SIGWINCH) {
        Say(std::string("stopped by ") + (s == SIGTERM ? "SIGTERM" : s == SIGHUP ? "SIGHUP" : "SIGQUIT") +
            "; hung up.");
        ToClient(Notice("The gateway hung up."));
        Finish(kStopped);
      }
    }
  }

  void FromBbs() {
    std::string data;
    bool open = bbs_.Receive(&data);
    if (!data.empty()) {
      ToDriver(data);
      ToClient(data);
      if (!clientAnswered_) held_.Add(data);  // for a client yet to come
    }
    if (!open) {
      NoCarrierToDriver();
      ToClient(Notice("The BBS hung up."));
      Say("the BBS hung up.");
      Finish(kBbsHungUp);
    }
  }

  static int SoonerOf(int a, int b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); }

  void ClientConnects(int listenFd) {
    int fd;
    do fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC); while (fd < 0 && errno == EINTR);
    if (fd < 0) return;
    if (ownUserOnly_ && !OwnUser(fd)) return;
    if (client_) {
      // The client may have gone in the meantime: its slot is free then.
      pollfd p{client_->Fd(), POLLIN | POLLRDHUP, 0};
      if (::poll(&p, 1, 0) > 0) FromClient();
    }
    if (client_) {
      refusals_.Refuse(fd, kClientInUse);
      return;
    }
    if (HasClosed(fd)) {  // a probe that connected and left: nothing to show it
      ::close(fd);
      Say("a BBS client connected and went away at once.");
      return;
    }
    client_ = std::make_unique<TelnetConnection>(fd, TelnetConnection::Side::Server);
    client_->onWindowSize = [this](int columns, int rows) { bbs_.SetWindowSize(columns, rows); };
    clientAnswered_ = false;
    Say("a BBS client connected.");
    if (line_.Attached()) ToClient(Notice(kTyping));
    ToClient(held_.Bytes());  // kept until the client answers: if it goes first, the next one gets it
  }

  // The other end has closed its side (or the connection failed) before anything was said.
  static bool HasClosed(int fd) {
    char c;
    ssize_t n = ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
  }

  // On this machine only: the gateway's own user, or root, may take the player's BBS session.
  bool OwnUser(int fd) {
    uid_t uid = 0;
    std::string why;
    switch (CheckPeer(fd, ::getuid(), &uid, &why)) {
      case PeerVerdict::Allowed:
        return true;
      case PeerVerdict::OtherUser:
        Refused("refused a connection from another user (uid " + std::to_string(uid) + ").");
        refusals_.Refuse(fd, kOtherUser);
        return false;
      case PeerVerdict::Unknown:
        break;
    }
    Refused("refused a connection: which user made it cannot be told (" + why + ").");
    refusals_.Refuse(fd, kUnknownUser);
    return false;
  }

  void FromClient() {
    // Anything from the client, a telnet answer or a key, shows it is there and has the screen.
    char c;
    if (!clientAnswered_ && ::recv(client_->Fd(), &c, 1, MSG_PEEK | MSG_DONTWAIT) > 0) {
      clientAnswered_ = true;
      held_.Clear();
    }
    std::string keys;
    bool open = client_->Receive(&keys);
    if (!keys.empty()) {
      if (line_.Attached()) {
        heldKeys_.Add(keys);
      } else {
        bbs_.Send(keys);
      }
    }
    if (!open) ClientGone();
  }

  void ClientGone() {
    client_.reset();
    clientAnswered_ = false;
    Say("the BBS client went away; the BBS connection is held. Connect again, or Ctrl-C to hang up.");
  }

  void DriverAttached() {
    Say("a helper program has the line.");
    ToClient(Notice(kTyping));
  }

  void FromDriver() {
    std::string data;
    if (!DriverToBbs(&data)) {
      Say("the helper program let the line go.");
      ToClient(Notice("The helper is done; your keys go to the BBS again."));
      if (!heldKeys_.Empty()) bbs_.Send(heldKeys_.Take());
    }
  }

  void ToClient(const std::string& text) {
    if (!client_) return;
    client_->Send(text);
    if (!client_->IsOpen()) ClientGone();  // the send found it gone: its slot is free at once
  }

  // The gateway's own console.
  void Say(const std::string& text) { SayLine("zdhproxy: " + text); }
  void SayLine(const std::string& line) {
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
  }
  // Another user's connection turned away: told at once or counted.
  void Refused(const std::string& text) {
    if (const std::string now = report_.Refused("zdhproxy: " + text); !now.empty()) SayLine(now);
  }

  static constexpr const char* kTyping = "The helper is typing to the BBS; your keys are held until it is done.";

  const Options& options_;
  std::vector<int> listenFds_;
  bool ownUserOnly_;  // listening on loopback: connections from other users are refused
  std::unique_ptr<TelnetConnection> client_;
  bool clientAnswered_ = false;  // the client has sent something since it connected
  Refusals refusals_;
  RefusalReport report_;
  HeldBytes held_{kHoldLimit, HeldBytes::WhenFull::DropOldest};  // BBS text for a client yet to come
  HeldBytes heldKeys_{kHeldKeysLimit, HeldBytes::WhenFull::DropNew};  // the client's keys while a driver types
};

}  // namespace

int RunRelayMode(const Options& options, BbsConnection& bbs, DriverLine& line, SignalPipe& signals,
                 const std::vector<int>& listenFds) {
  RelayMode mode(options, bbs, line, signals, listenFds);
  return mode.Run();
}

}  // namespace zdproxy
