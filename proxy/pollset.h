// The descriptors one turn of a mode's loop waits on, and which of them are ready.
#pragma once

#include <poll.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zdproxy {

class PollSet {
 public:
  static constexpr std::size_t kNone = SIZE_MAX;
  // Adds `fd`: its index for Ready.
  std::size_t Add(int fd) {
    fds_.push_back({fd, POLLIN, 0});
    return fds_.size() - 1;
  }
  // poll(2): how many are ready, 0 after `timeoutMs` (-1: no limit), -1 on an error.
  int Wait(int timeoutMs) { return ::poll(fds_.data(), fds_.size(), timeoutMs); }
  // Something to read, or the other end gone.
  bool Ready(std::size_t i) const { return i != kNone && (fds_[i].revents & (POLLIN | POLLHUP | POLLERR)); }
  // The entries themselves, for a part that adds and reads its own (the refused clients).
  std::vector<pollfd>& Entries() { return fds_; }

 private:
  std::vector<pollfd> fds_;
};

}  // namespace zdproxy
