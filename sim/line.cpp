/*
 * Gives the program a byte line to its player over a pseudo-terminal, a Unix socket or loopback
 * TCP. The open functions print the address on standard output for the peer to use and fill a
 * Listener through NextConnection; EndConnection closes what belongs to one peer, so that
 * NextConnection can be called again. FdPort then reads and writes the descriptors, and measures
 * the time between receiving input and asking for more.
 */
#include "line.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

namespace zdsim {

FdPort::~FdPort() {
  if (holdFd_ >= 0) ::close(holdFd_);
}

int FdPort::Get() {
  if (closed_) return -1;
  if (pos_ == len_) {
    BusyMs();  // what came before is answered: the wait begins
    ssize_t n;
    do n = ::read(in_, buf_, sizeof buf_); while (n < 0 && errno == EINTR);
    if (n <= 0) {
      closed_ = true;
      return -1;
    }
    len_ = size_t(n);
    pos_ = 0;
    since_ = std::chrono::steady_clock::now();
    if (t_) t_->Received(buf_, len_);
    // The peer has spoken, so the slave side held open for it can go; from now on the peer's own
    // hang-up can reach the master.
    if (holdFd_ >= 0) {
      ::close(holdFd_);
      holdFd_ = -1;
    }
  }
  return (unsigned char)buf_[pos_++];
}

void FdPort::Put(const char* data, size_t n) {
  size_t all = n;
  while (n > 0 && !closed_) {
    ssize_t w = ::write(out_, data, n);
    if (w < 0 && errno == EINTR) continue;
    // A full non-blocking output is no failure: wait up to 100 ms for room, then try the same
    // bytes again.
    if (w < 0 && errno == EAGAIN) {
      pollfd p{out_, POLLOUT, 0};
      ::poll(&p, 1, 100);
      continue;
    }
    if (w <= 0) {
      closed_ = true;
      return;
    }
    data += w;
    n -= size_t(w);
  }
  if (t_ && !closed_) t_->Sent(all);
}

double FdPort::BusyMs() {
  // A zero time point means the clock is stopped. Stopping it here means a second call adds
  // nothing, and spells of 30 and 20 ms add up to 50.
  if (since_ != std::chrono::steady_clock::time_point{}) {
    busy_ += std::chrono::steady_clock::now() - since_;
    since_ = {};
  }
  return std::chrono::duration<double, std::milli>(busy_).count();
}

// Reads and drops input until the peer closes or the time is up; a negative ms waits without
// limit.
void FdPort::Linger(int ms) {
  if (holdFd_ >= 0) return;  // the peer never spoke: nobody to wait for
  int waited = 0;
  while (!closed_ && (ms < 0 || waited < ms)) {
    pollfd p{in_, POLLIN, 0};
    int r = ::poll(&p, 1, 100);
    waited += 100;
    if (r <= 0) continue;
    char b[512];
    ssize_t n = ::read(in_, b, sizeof b);
    if (n <= 0) break;
    if (t_) t_->Received(b, size_t(n));
  }
}

namespace {
[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

void Ready(const std::string& where) {
  std::printf("%s\n", where.c_str());
  std::fflush(stdout);
}

void MakeRaw(int fd) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return;
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
}

termios g_saved;
int g_savedFd = -1;
void Restore() {
  if (g_savedFd >= 0) tcsetattr(g_savedFd, TCSANOW, &g_saved);
}
// A signal's default end does not run atexit handlers, so the terminal is restored here first.
// Raising the signal again lets the parent see the true cause of the end.
void RestoreAndDie(int sig) {
  Restore();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}
}  // namespace

Listener OpenPty() {
  int m = posix_openpt(O_RDWR | O_NOCTTY);
  if (m < 0) Fail("posix_openpt");
  if (grantpt(m) != 0 || unlockpt(m) != 0) Fail("grantpt");
  const char* name = ptsname(m);
  if (!name) Fail("ptsname");
  std::string path = name;
  // Keep the slave side open (and raw) until the peer has spoken, so that nothing we write
  // is echoed back and the master does not see a hang-up before the peer opens it.
  Listener l;
  l.in = l.out = m;
  l.slavePath = path;
  // Comes before Ready, so the slave is open and raw before the peer learns its path. The socket
  // functions do the reverse, since accept would block before the address was printed.
  NextConnection(l);
  Ready(path);
  return l;
}

Listener ListenUnix(const std::string& path) {
  sockaddr_un a{};
  // Using >= leaves room for the closing zero byte, which the memcpy below copies too.
  if (path.size() >= sizeof a.sun_path) throw std::runtime_error("unix socket path too long: " + path);
  struct stat st{};
  if (::lstat(path.c_str(), &st) == 0) {
    // Only an old socket is removed to make room for bind; any other kind of file stops the start.
    if (!S_ISSOCK(st.st_mode)) throw std::runtime_error(path + " exists and is not a socket");
    ::unlink(path.c_str());
  }
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) Fail("socket");
  a.sun_family = AF_UNIX;
  std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
  if (::bind(fd, (sockaddr*)&a, sizeof a) != 0) Fail("bind " + path);
  if (::listen(fd, 1) != 0) Fail("listen");
  Ready("unix:" + path);
  Listener l;
  l.listenFd = fd;
  l.unlinkPath = path;
  NextConnection(l);
  return l;
}

Listener ListenTcp(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) Fail("socket");
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, (sockaddr*)&a, sizeof a) != 0) Fail("bind 127.0.0.1:" + std::to_string(port));
  if (::listen(fd, 1) != 0) Fail("listen");
  // With port 0 the system picks a free port, so the real one is read back before it is printed.
  socklen_t len = sizeof a;
  ::getsockname(fd, (sockaddr*)&a, &len);
  Ready("tcp:127.0.0.1:" + std::to_string(ntohs(a.sin_port)));
  Listener l;
  l.listenFd = fd;
  NextConnection(l);
  return l;
}

void NextConnection(Listener& l) {
  if (!l.slavePath.empty()) {
    int s = ::open(l.slavePath.c_str(), O_RDWR | O_NOCTTY);
    if (s < 0) Fail("open " + l.slavePath);
    MakeRaw(s);
    l.hold = s;
    return;
  }
  if (l.listenFd < 0) return;
  int c;
  do c = ::accept(l.listenFd, nullptr, nullptr); while (c < 0 && errno == EINTR);
  if (c < 0) Fail("accept");
  l.in = l.out = c;
}

void EndConnection(Listener& l) {
  if (l.hold >= 0) {
    ::close(l.hold);
    l.hold = -1;
  }
  // Only an accepted socket is closed here. A pseudo-terminal has no listenFd, and its master
  // stays open for the next peer.
  if (l.listenFd >= 0 && l.in >= 0) {
    ::close(l.in);
    l.in = l.out = -1;
  }
}

void RawTerminal(int fd) {
  if (!isatty(fd) || tcgetattr(fd, &g_saved) != 0) return;
  // Set only after the settings were read, since Restore takes a descriptor of 0 or more to mean
  // that g_saved is valid.
  g_savedFd = fd;
  std::atexit(Restore);
  std::signal(SIGINT, RestoreAndDie);
  std::signal(SIGTERM, RestoreAndDie);
  std::signal(SIGHUP, RestoreAndDie);
  termios t = g_saved;
  cfmakeraw(&t);
  t.c_lflag |= ISIG;  // Ctrl-C still ends the program
  tcsetattr(fd, TCSANOW, &t);
}

}  // namespace zdsim
