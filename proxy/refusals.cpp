#include "refusals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "clock.h"

namespace zdproxy {

namespace {

constexpr uint64_t kLingerMs = 3000;            // for the client to read the line and close
constexpr std::size_t kMostClosing = 16;           // beyond that the oldest is closed at once
constexpr std::size_t kReadLimit = 64 * 1024;      // read at a time from one refused client

uint64_t Now() { return dosplat::CurrentClock().Millis(); }

enum class Drained { Open, Closed };

// Reads and drops what waits on the socket; Closed once the client has closed its side or the
// connection failed.
Drained Drain(int fd) {
  char buf[4096];
  for (std::size_t total = 0; total < kReadLimit;) {
    ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) {
      total += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Drained::Open;
    return Drained::Closed;
  }
  return Drained::Open;
}

}  // namespace

Refusals::~Refusals() {
  for (const Closing& c : closing_) ::close(c.fd);
}

void Refusals::Refuse(int fd, const std::string& line) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  Drained d = Drain(fd);
  // One short line fits in any socket's buffer: it goes at once or the client is gone.
  (void)!::send(fd, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  ::shutdown(fd, SHUT_WR);
  if (d == Drained::Closed) {
    ::close(fd);
    return;
  }
  if (closing_.size() >= kMostClosing) {
    ::close(closing_.front().fd);
    closing_.erase(closing_.begin());
  }
  closing_.push_back({fd, Now() + kLingerMs});
}

void Refusals::AddTo(std::vector<pollfd>& fds) {
  firstPolled_ = fds.size();
  for (const Closing& c : closing_) fds.push_back({c.fd, POLLIN, 0});
}

void Refusals::Serve(const std::vector<pollfd>& fds) {
  uint64_t now = Now();
  auto ready = [&](int fd) {
    for (std::size_t i = firstPolled_; i < fds.size(); ++i)
      if (fds[i].fd == fd) return fds[i].revents != 0;
    return false;
  };
  std::vector<Closing> kept;
  for (const Closing& c : closing_) {
    if ((ready(c.fd) && Drain(c.fd) == Drained::Closed) || now >= c.until) {
      ::close(c.fd);
    } else {
      kept.push_back(c);
    }
  }
  closing_.swap(kept);
}

int Refusals::TimeoutMs() const {
  if (closing_.empty()) return -1;
  uint64_t next = closing_.front().until;
  for (const Closing& c : closing_) next = std::min(next, c.until);
  uint64_t now = Now();
  return next <= now ? 0 : static_cast<int>(next - now);
}

namespace {

constexpr uint64_t kReportEveryMs = 1000;

// 8301 as "8,301".
std::string Grouped(uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

std::string RefusalReport::Refused(const std::string& line) {
  const uint64_t now = Now();
  if (counted_ == 0 && (!shownOnce_ || now - lastShown_ >= kReportEveryMs)) {
    shownOnce_ = true;
    lastShown_ = now;
    return line;
  }
  if (counted_++ == 0) firstCounted_ = now;
  return {};
}

std::string RefusalReport::Due() {
  const uint64_t now = Now();
  if (counted_ == 0 || now - lastShown_ < kReportEveryMs) return {};
  // The seconds since the first of them, whole and at least one.
  const uint64_t seconds = std::max<uint64_t>(1, (now - firstCounted_ + 999) / 1000);
  std::string text = "[zdhproxy] refused " + Grouped(counted_) +
                     (counted_ == 1 ? " connection" : " connections") + " of other users in the last " +
                     std::to_string(seconds) + " s";
  counted_ = 0;
  lastShown_ = now;
  return text;
}

int RefusalReport::TimeoutMs() const {
  if (counted_ == 0) return -1;
  const uint64_t due = lastShown_ + kReportEveryMs, now = Now();
  return due <= now ? 0 : static_cast<int>(due - now);
}

}  // namespace zdproxy
