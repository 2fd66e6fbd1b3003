// Connections the relay port turns away. Each is told why in one line and closed so that the
// line arrives: what the client sent is read first (a socket closed over unread bytes resets
// the connection, and the client's side throws the line away), then the line goes, the
// sending side is shut, and the socket is kept until the client closes too or a few seconds
// have passed (on the one clock). The gateway's loop polls the sockets kept.
#pragma once

#include <poll.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zdproxy {

class Refusals {
 public:
  Refusals() = default;
  ~Refusals();
  Refusals(const Refusals&) = delete;
  Refusals& operator=(const Refusals&) = delete;

  // Tells the connected socket `fd` the line and closes it (it is ours from here).
  void Refuse(int fd, const std::string& line);

  // The sockets still closing, appended to the gateway's poll set.
  void AddTo(std::vector<pollfd>& fds);
  // After the poll: reads what `fds` (from the one AddTo made) shows, closes the sockets whose
  // client has closed and those whose time is up.
  void Serve(const std::vector<pollfd>& fds);
  // How long the poll may wait for the next deadline: -1 without one.
  int TimeoutMs() const;

  std::size_t Pending() const { return closing_.size(); }

 private:
  struct Closing {
    int fd;
    uint64_t until;  // the clock's milliseconds
  };
  std::vector<Closing> closing_;
  std::size_t firstPolled_ = 0;  // where AddTo put the first socket
};

}  // namespace zdproxy
