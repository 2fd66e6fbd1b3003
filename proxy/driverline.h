// The line the driver reaches as ZDH_COMn=unix:PATH: a unix socket in a private directory
// (mode 0700, made with mkdtemp), removed when the gateway ends. One driver at a time: a
// second is told so and disconnected.
#pragma once

#include <sys/types.h>

#include <string>

namespace zdproxy {

class DriverLine {
 public:
  DriverLine() = default;
  ~DriverLine();
  DriverLine(const DriverLine&) = delete;
  DriverLine& operator=(const DriverLine&) = delete;

  // Makes the directory and listens; false with the reason in *error.
  bool Open(std::string* error);
  // Removes the socket and its directory (also done by the destructor).
  void Remove();

  // "unix:PATH", the value of ZDH_COMn.
  std::string Name() const { return "unix:" + socketPath_; }
  const std::string& Directory() const { return dir_; }

  int ListenFd() const { return listenFd_; }
  int DriverFd() const { return driverFd_; }
  bool Attached() const { return driverFd_ >= 0; }
  // The process at the other end of the attached driver's connection (0 when unknown).
  pid_t PeerPid() const { return peerPid_; }

  // A connection waits: takes it as the driver, or refuses it when one is attached.
  // True when a driver has just attached.
  bool Accept();
  // Reads the driver's bytes into *data; false when it has gone (then detached).
  bool Receive(std::string* data);
  // Sends bytes to the attached driver (dropped when none). Until the driver has sent its
  // first byte it is still setting its port up, which would lose what arrives: the bytes
  // wait until then.
  void Send(const std::string& bytes);
  // Lets the driver go.
  void Detach();
  // Lets the driver go after its last words (sent at once, with what was waiting).
  void HangUp(const std::string& lastWords);

 private:
  // Sends what was waiting and `bytes` at once.
  void SendNow(const std::string& bytes);

  std::string dir_, socketPath_;
  int listenFd_ = -1;
  int driverFd_ = -1;
  pid_t peerPid_ = 0;
  bool spoke_ = false;
  std::string waiting_;
};

// What a second driver is told before it is disconnected.
extern const char* const kLineInUse;

}  // namespace zdproxy
