// Test support: a relay of the tests' own between zdhproxy and the BBS that breaks the line on
// purpose. It passes the bytes both ways until the BBS has said `mark` (the door's last words
// before a phase) and then `after` more bytes; from there it babbles random bytes, sends an
// escape sequence that never ends, or hangs up (a TCP reset, as `ss -K` gives).
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>

namespace zdtest {

class FaultRelay {
 public:
  enum class Fault { Babble, Escape, HangUp };

  FaultRelay(Fault fault, std::string mark, std::size_t after) : fault_(fault), mark_(std::move(mark)), after_(after) {}
  ~FaultRelay() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listen_ >= 0) ::close(listen_);
  }

  // Listens on a loopback port for one call and relays it to `bbs` ("HOST:PORT").
  bool Start(const std::string& bbs) {
    std::size_t colon = bbs.rfind(':');
    if (colon == std::string::npos) return false;
    bbsHost_ = bbs.substr(0, colon);
    bbsPort_ = std::stoi(bbs.substr(colon + 1));
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 1) != 0) return false;
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    address_ = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
    thread_ = std::thread([this] { Run(); });
    return true;
  }
  const std::string& Address() const { return address_; }
  // The fault has begun, and when.
  bool Broke() const { return broke_; }
  std::chrono::steady_clock::time_point BrokeAt() const { return brokeAt_; }

 private:
  static int Connect(const std::string& host, int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, host == "localhost" ? "127.0.0.1" : host.c_str(), &a.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(fd);
      return -1;
    }
    return fd;
  }

  // Writes what it can without blocking; false when the other side is gone.
  static bool Put(int fd, std::string& out) {
    while (!out.empty()) {
      ssize_t n = ::send(fd, out.data(), out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        out.erase(0, static_cast<std::size_t>(n));
        continue;
      }
      return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
    }
    return true;
  }

  void Run() {
    int client = -1;
    while (!stop_ && client < 0) {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 100) > 0) client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    }
    if (client < 0) return;
    int bbs = Connect(bbsHost_, bbsPort_);
    if (bbs < 0) {
      ::close(client);
      return;
    }
    std::mt19937 random(7);
    std::string toClient, toBbs, seen;
    bool marked = false, escapeStarted = false;
    std::size_t counted = 0;
    char buf[8192];
    while (!stop_) {
      pollfd fds[2] = {{client, POLLIN, 0}, {bbs, POLLIN, 0}};
      if (!toClient.empty() || (broke_ && fault_ != Fault::HangUp)) fds[0].events |= POLLOUT;
      if (!toBbs.empty()) fds[1].events |= POLLOUT;
      if (::poll(fds, 2, 50) < 0 && errno != EINTR) break;
      if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        ssize_t n = ::read(client, buf, sizeof buf);
        if (n <= 0) break;  // the gateway hung up
        toBbs.append(buf, static_cast<std::size_t>(n));
      }
      if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
        ssize_t n = ::read(bbs, buf, sizeof buf);
        if (n <= 0) break;
        if (!broke_) {
          std::string data(buf, static_cast<std::size_t>(n));
          if (!marked) {
            seen += data;
            std::size_t at = seen.find(mark_);
            if (at != std::string::npos) {
              marked = true;
              data = seen.substr(at + mark_.size());
              toClient += seen.substr(0, at + mark_.size());
            } else {
              if (seen.size() > 4 * mark_.size()) seen.erase(0, seen.size() - 2 * mark_.size());
              toClient += data;
              data.clear();
            }
          }
          if (marked) {
            std::size_t take = std::min(data.size(), after_ - counted);
            toClient += data.substr(0, take);
            counted += take;
            if (counted >= after_) {
              broke_ = true;
              brokeAt_ = std::chrono::steady_clock::now();
            }
          }
        }  // once broken, what the BBS says is dropped
      }
      if (broke_ && fault_ == Fault::HangUp) {
        Put(client, toClient);
        // A reset throws away what the gateway has not read yet: what was passed on is given
        // its time to be read first, so the line breaks after the text, never in it.
        for (int waited = 0; waited < 40; ++waited) {
          int unsent = 0;
          if (::ioctl(client, SIOCOUTQ, &unsent) != 0 || unsent == 0) break;
          std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        brokeAt_ = std::chrono::steady_clock::now();
        linger l{1, 0};  // a reset, not a polite close
        ::setsockopt(client, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        break;
      }
      if (broke_ && toClient.size() < 65536) {
        if (fault_ == Fault::Babble) {
          for (int i = 0; i < 16384; ++i) toClient += static_cast<char>(random() % 255);  // never IAC
        } else {
          if (!escapeStarted) toClient += "\x1b[";
          escapeStarted = true;
          for (int i = 0; i < 4096; ++i) toClient += "1;";
        }
      }
      if (!Put(client, toClient) || !Put(bbs, toBbs)) break;
    }
    ::close(client);
    ::close(bbs);
  }

  Fault fault_;
  std::string mark_;
  std::size_t after_;
  std::string bbsHost_;
  int bbsPort_ = 0;
  int listen_ = -1;
  std::string address_;
  std::thread thread_;
  std::atomic<bool> stop_{false}, broke_{false};
  std::chrono::steady_clock::time_point brokeAt_;
};

}  // namespace zdtest
