// One telnet connection over a stream socket, through libtelnet. The gateway is the client
// towards the BBS (it answers as a BBS terminal: binary both ways, suppress-go-ahead, echo
// by the server, window size, terminal type "ANSI") and the server towards a player's own
// BBS client in relay mode (it echoes, as the BBS does). Data bytes are carried as they are:
// IAC is doubled on the way out and undoubled on the way in. Compression is refused both ways,
// and a peer's start of it unasked is left out.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "bbsconnection.h"
#include "compressionfilter.h"

struct telnet_t;
union telnet_event_t;

namespace zdproxy {

class TelnetConnection : public BbsConnection {
 public:
  enum class Side { Client, Server };

  // Takes over the connected socket `fd` and opens the negotiation.
  TelnetConnection(int fd, Side side);
  ~TelnetConnection() override;
  TelnetConnection(const TelnetConnection&) = delete;
  TelnetConnection& operator=(const TelnetConnection&) = delete;

  int Fd() const override { return fd_; }
  bool IsOpen() const override { return fd_ >= 0; }

  // Reads what waits on the socket and appends its data bytes to *data. False once the peer
  // has gone (the socket is then closed).
  bool Receive(std::string* data) override;
  // Sends data bytes. Without binary transmission agreed, CR goes out as CR NUL.
  void Send(std::string_view bytes) override;
  // Client side: the window size, sent now and whenever the BBS asks for it.
  void SetWindowSize(int columns, int rows) override;
  // Server side: called when the peer tells its window size.
  std::function<void(int columns, int rows)> onWindowSize;

  // What has been agreed so far.
  bool BinaryIn() const { return binaryIn_; }
  bool BinaryOut() const { return binaryOut_; }
  bool PeerEchoes() const { return peerEchoes_; }

  // Closes the connection now.
  void Close() override;

 private:
  static void OnEvent(telnet_t* t, telnet_event_t* ev, void* self);
  void Event(telnet_event_t* ev);
  void Write(const char* bytes, std::size_t n);
  void SendWindowSize();

  int fd_;
  Side side_;
  telnet_t* telnet_ = nullptr;
  CompressionFilter compression_;
  std::string* sink_ = nullptr;
  bool binaryIn_ = false, binaryOut_ = false, peerEchoes_ = false, naws_ = false;
  bool lastWasCr_ = false;
  int columns_ = 80, rows_ = 25;
};

// Connects a TCP socket to host:port (within `timeoutMs`); -1 with the reason in *error.
int ConnectTcp(const std::string& host, const std::string& port, int timeoutMs, std::string* error);

}  // namespace zdproxy
