// The BBS's end of the call, whichever way it is reached (telnet or SSH): data bytes both
// ways, the window size, hanging up. The gateway's modes see only this.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zdproxy {

// The most one Receive takes in: a BBS that sends faster than it is read never fills the memory.
constexpr std::size_t kReceiveTurn = 64 * 1024;

class BbsConnection {
 public:
  virtual ~BbsConnection() = default;
  // Readable whenever Receive has something (data or the end of the call).
  virtual int Fd() const = 0;
  virtual bool IsOpen() const = 0;
  // Appends what the BBS sent to *data. False once the BBS has gone (the call is then closed).
  virtual bool Receive(std::string* data) = 0;
  virtual void Send(std::string_view bytes) = 0;
  // The player's window, now and after every change.
  virtual void SetWindowSize(int columns, int rows) = 0;
  // Hangs up now.
  virtual void Close() = 0;
};

}  // namespace zdproxy
