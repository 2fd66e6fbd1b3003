/*
 * Runs a unix stream socket in a fresh temporary directory and passes bytes between the gateway
 * and the one driver connected to it. Open makes the directory and the listening socket, Accept
 * fills driverFd_, and Receive and Send move bytes until Detach clears what belongs to that
 * driver. Output sent before the driver's first byte gathers in waiting_, and Receive releases it
 * as soon as that byte comes. Remove undoes whatever part of this exists.
 */
#include "driverline.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sendall.h"
#include "staledirs.h"

namespace zdproxy {

const char* const kLineInUse =
    "\r\nzdhproxy: the line is in use by another helper run; only one at a time.\r\n"
    "Press ESC until this program ends.\r\n";

namespace {

// Bounds waiting_ at 1048576 bytes; a piece that would pass the bound is dropped whole, not cut.
constexpr std::size_t kWaitingLimit = 1 << 20;

// What the driver misses while it is not reading, a modem would have lost too.
void WriteAll(int fd, const char* bytes, std::size_t n) { SendAll(fd, bytes, n, 5000); }

}  // namespace

DriverLine::~DriverLine() { Remove(); }

bool DriverLine::Open(std::string* error) {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp ? tmp : "/tmp";
  RemoveStaleLineDirectories(base);
  std::string pattern = base + "/zdhproxy-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable copy with its own
  // terminator.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) {  // mode 0700: nobody else can reach the socket
    *error = pattern + ": " + std::strerror(errno);
    return false;
  }
  dir_ = buf.data();
  socketPath_ = dir_ + "/line";
  sockaddr_un a{};
  // The terminating null has to fit as well: with Linux's 108-byte sun_path the longest path is
  // 107 characters.
  if (socketPath_.size() >= sizeof a.sun_path) {
    *error = socketPath_ + ": path too long for a socket";
    Remove();
    return false;
  }
  a.sun_family = AF_UNIX;
  std::memcpy(a.sun_path, socketPath_.c_str(), socketPath_.size() + 1);
  listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(listenFd_, 4) != 0) {
    *error = socketPath_ + ": " + std::strerror(errno);
    // Comes after the message is built, because the system calls in Remove may change errno.
    Remove();
    return false;
  }
  return true;
}

// Every step looks at its own field, so this works after a half-finished Open and when called
// twice. The socket goes before the directory, since rmdir takes only an empty one.
void DriverLine::Remove() {
  Detach();
  if (listenFd_ >= 0) ::close(listenFd_);
  listenFd_ = -1;
  if (!socketPath_.empty()) ::unlink(socketPath_.c_str());
  if (!dir_.empty()) ::rmdir(dir_.c_str());
  socketPath_.clear();
  dir_.clear();
}

bool DriverLine::Accept() {
  int fd;
  do fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK); while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  if (driverFd_ >= 0) {
    // Told once it has spoken, when its port is open to hear it (a short wait: a driver
    // types as soon as it has opened the port).
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 2000) > 0) {
      char discard[64];
      (void)!::read(fd, discard, sizeof discard);
    }
    WriteAll(fd, kLineInUse, std::strlen(kLineInUse));
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
    return false;
  }
  driverFd_ = fd;
  ucred who{};
  socklen_t len = sizeof who;
  peerPid_ = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &who, &len) == 0 ? who.pid : 0;
  return true;
}

bool DriverLine::Receive(std::string* data) {
  if (driverFd_ < 0) return false;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(driverFd_, buf, sizeof buf);
    if (n > 0) {
      data->append(buf, static_cast<std::size_t>(n));
      if (!spoke_) {
        spoke_ = true;
        SendNow("");
      }
      // A short read means the socket was drained for now. After exactly 4096 bytes the loop reads
      // again and ends at EAGAIN, still attached.
      if (static_cast<std::size_t>(n) < sizeof buf) return true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    // End of file or a real error. Bytes read earlier in this call stay in *data although the
    // result is false.
    Detach();
    return false;
  }
}

void DriverLine::Send(const std::string& bytes) {
  if (driverFd_ < 0 || bytes.empty()) return;
  if (spoke_) {
    WriteAll(driverFd_, bytes.data(), bytes.size());
  } else if (waiting_.size() + bytes.size() <= kWaitingLimit) {
    waiting_ += bytes;
  }
}

void DriverLine::SendNow(const std::string& bytes) {
  if (driverFd_ < 0) return;
  std::string all = waiting_ + bytes;
  waiting_.clear();
  if (!all.empty()) WriteAll(driverFd_, all.data(), all.size());
}

void DriverLine::Detach() {
  if (driverFd_ >= 0) ::close(driverFd_);
  driverFd_ = -1;
  peerPid_ = 0;
  spoke_ = false;
  waiting_.clear();
}

void DriverLine::HangUp(const std::string& lastWords) {
  SendNow(lastWords);
  Detach();
}

}  // namespace zdproxy
