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

// Refusals of other users told on the player's console without flooding it: the first after
// a quiet second at once, in its own words; those that follow counted and told together at
// most once a second: "[zdhproxy] refused 8,301 connections of other users in the last 10 s".
class RefusalReport {
 public:
  // A connection of another user refused; `line` tells it when it comes alone. What to show
  // now: `line`, or nothing while the refusals are being counted.
  std::string Refused(const std::string& line);
  // The count's line once a second has passed since the last line shown; empty otherwise.
  std::string Due();
  // How long the poll may wait for the next line: -1 when nothing is counted.
  int TimeoutMs() const;

 private:
  uint64_t lastShown_ = 0;     // the clock's milliseconds
  bool shownOnce_ = false;
  uint64_t counted_ = 0;
  uint64_t firstCounted_ = 0;  // when the first of the counted came
};

}  // namespace zdproxy
