// Relay mode: the player keeps his own BBS client, which connects to the gateway; a driver
// started from another terminal attaches through the line. While it types, the client sees
// what the BBS sends and its keys are held, then sent when the driver lets go.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "modes.h"
#include "peeruser.h"

namespace zdproxy {

namespace {

constexpr std::size_t kHoldLimit = 1 << 20;  // BBS text kept for a client that is not connected
constexpr std::size_t kHeldKeysLimit = 4096;

const char* const kClientInUse = "\r\nzdhproxy: another BBS client is connected already.\r\n";
const char* const kOtherUser =
    "\r\nzdhproxy: this BBS connection is for the user who runs the gateway; no one else can connect.\r\n";
const char* const kUnknownUser =
    "\r\nzdhproxy: the gateway cannot tell which user connected, so it lets no one in that way.\r\n";

class RelayMode {
 public:
  RelayMode(const Options& o, BbsConnection& bbs, DriverLine& line, SignalPipe& signals, int listenFd)
      : options_(o), bbs_(bbs), line_(line), signals_(signals), listenFd_(listenFd),
        ownUserOnly_(IsLoopback(o.bindAddress)) {}

  int Run() {
    while (!done_) Step();
    return status_;
  }

 private:
  void Step() {
    std::vector<pollfd> fds;
    auto add = [&fds](int fd) {
      fds.push_back({fd, POLLIN, 0});
      return fds.size() - 1;
    };
    std::size_t sig = add(signals_.Fd());
    std::size_t bbs = add(bbs_.Fd());
    std::size_t listen = add(listenFd_);
    std::size_t client = client_ ? add(client_->Fd()) : SIZE_MAX;
    std::size_t lineListen = add(line_.ListenFd());
    std::size_t driver = line_.Attached() ? add(line_.DriverFd()) : SIZE_MAX;
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno != EINTR) Finish(kStopped);
      return;
    }
    auto hit = [&fds](std::size_t i) { return i != SIZE_MAX && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)); };
    if (hit(sig)) Signals();
    if (!done_ && hit(bbs)) FromBbs();
    if (!done_ && hit(listen)) ClientConnects();
    if (!done_ && hit(client)) FromClient();
    if (!done_ && hit(lineListen) && line_.Accept()) DriverAttached();
    if (!done_ && hit(driver)) FromDriver();
  }

  void Signals() {
    for (int s; (s = signals_.Next()) != 0;) {
      if (s == SIGCHLD) {
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {}
      } else if (s != SIGWINCH) {
        Say("hung up.");
        ToClient(Notice("The gateway hung up."));
        Finish(kQuit);
      }
    }
  }

  void FromBbs() {
    std::string data;
    bool open = bbs_.Receive(&data);
    if (!data.empty()) {
      if (line_.Attached()) line_.Send(data);
      if (client_) {
        client_->Send(data);
      } else {
        held_ += data;
        if (held_.size() > kHoldLimit) held_.erase(0, held_.size() - kHoldLimit);
      }
    }
    if (!open) {
      if (line_.Attached()) {
        line_.SendNow(kNoCarrier);
        line_.Detach();
      }
      ToClient(Notice("The BBS hung up."));
      Say("the BBS hung up.");
      Finish(kBbsHungUp);
    }
  }

  void ClientConnects() {
    int fd;
    do fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC); while (fd < 0 && errno == EINTR);
    if (fd < 0) return;
    if (ownUserOnly_ && !OwnUser(fd)) return;
    if (client_) {
      Refuse(fd, kClientInUse);
      return;
    }
    client_ = std::make_unique<TelnetConnection>(fd, TelnetConnection::Side::Server);
    client_->onWindowSize = [this](int columns, int rows) { bbs_.SetWindowSize(columns, rows); };
    Say("a BBS client connected.");
    if (line_.Attached()) client_->Send(Notice(kTyping));
    client_->Send(held_);
    held_.clear();
  }

  // On this machine only: the gateway's own user, or root, may take the player's BBS session.
  bool OwnUser(int fd) {
    uid_t uid = 0;
    std::string why;
    if (!PeerUser(fd, &uid, &why)) {
      Say("refused a connection: which user made it cannot be told (" + why + ").");
      Refuse(fd, kUnknownUser);
      return false;
    }
    if (uid != ::getuid() && uid != 0) {
      Say("refused a connection from another user (uid " + std::to_string(uid) + ").");
      Refuse(fd, kOtherUser);
      return false;
    }
    return true;
  }

  static void Refuse(int fd, const char* why) {
    (void)!::send(fd, why, std::char_traits<char>::length(why), MSG_NOSIGNAL);
    ::close(fd);
  }

  void FromClient() {
    std::string keys;
    bool open = client_->Receive(&keys);
    if (!keys.empty()) {
      if (line_.Attached()) {
        if (heldKeys_.size() + keys.size() <= kHeldKeysLimit) heldKeys_ += keys;
      } else {
        bbs_.Send(keys);
      }
    }
    if (!open) {
      client_.reset();
      Say("the BBS client went away; the BBS connection is held. Connect again, or Ctrl-C to hang up.");
    }
  }

  void DriverAttached() {
    Say("a helper program has the line.");
    ToClient(Notice(kTyping));
  }

  void FromDriver() {
    std::string data;
    bool open = line_.Receive(&data);
    if (!data.empty()) bbs_.Send(data);
    if (!open) {
      Say("the helper program let the line go.");
      ToClient(Notice("The helper is done; your keys go to the BBS again."));
      if (!heldKeys_.empty()) bbs_.Send(heldKeys_);
      heldKeys_.clear();
    }
  }

  void ToClient(const std::string& text) {
    if (client_) client_->Send(text);
  }

  // The gateway's own console.
  void Say(const std::string& text) {
    std::fprintf(stdout, "zdhproxy: %s\n", text.c_str());
    std::fflush(stdout);
  }

  void Finish(int status) {
    status_ = status;
    done_ = true;
  }

  static constexpr const char* kTyping = "The helper is typing to the BBS; your keys are held until it is done.";

  const Options& options_;
  BbsConnection& bbs_;
  DriverLine& line_;
  SignalPipe& signals_;
  int listenFd_;
  bool ownUserOnly_;  // listening on loopback: connections from other users are refused
  std::unique_ptr<TelnetConnection> client_;
  std::string held_, heldKeys_;
  bool done_ = false;
  int status_ = kQuit;
};

}  // namespace

int RunRelayMode(const Options& options, BbsConnection& bbs, DriverLine& line, SignalPipe& signals,
                 int listenFd) {
  RelayMode mode(options, bbs, line, signals, listenFd);
  return mode.Run();
}

}  // namespace zdproxy
