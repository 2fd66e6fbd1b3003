// The line to the player: standard input/output, a pty, a unix or tcp socket.
#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "session.h"
#include "transcript.h"

namespace zdsim {

// A port over file descriptors; every received chunk goes to the transcript.
class FdPort : public Port {
 public:
  FdPort(int in, int out, Transcript* t) : in_(in), out_(out), t_(t) {}
  ~FdPort() override;
  int Get() override;
  void Put(const char* data, size_t n) override;
  // After the session: keeps reading (into the transcript) until the peer closes or the
  // time runs out (ms < 0: no time limit), so that the last screen is not lost when the
  // line goes down.
  void Linger(int ms);
  // A descriptor to close once the first byte has come (the pty's own slave side); the
  // port owns it from here on.
  void CloseOnFirstByte(int fd) { holdFd_ = fd; }
  bool closed() const { return closed_; }
  // The time the game spent on what it received: from each read that brought bytes to the
  // moment it needed the next ones (working out and sending its answers), in milliseconds.
  double BusyMs();
 private:
  int in_, out_;
  Transcript* t_;
  char buf_[4096];
  size_t len_ = 0, pos_ = 0;
  bool closed_ = false;
  int holdFd_ = -1;
  std::chrono::steady_clock::duration busy_{};
  std::chrono::steady_clock::time_point since_{};  // bytes came in; epoch: waiting
};

struct Listener {
  int in = -1, out = -1;   // the connection
  int hold = -1;           // pty: our slave descriptor
  int listenFd = -1;       // unix, tcp: the listening socket
  std::string slavePath;   // pty: the slave's path
  std::string unlinkPath;  // unix: the socket file to remove at the end
};

// Each prints the place to connect to alone on the first line of stdout when it is ready:
// the pty's slave path, "unix:PATH" or "tcp:127.0.0.1:PORT" (what ZDH_COMn takes).
// Errors throw std::runtime_error.
Listener OpenPty();
Listener ListenUnix(const std::string& path);
Listener ListenTcp(int port);
// Waits for the next connection (sockets), or makes the pty ready for the next session.
void NextConnection(Listener& l);
// Ends the current connection (not the pty itself).
void EndConnection(Listener& l);

// Raw mode for a terminal on standard input while a person plays; restored at exit.
void RawTerminal(int fd);

}  // namespace zdsim
