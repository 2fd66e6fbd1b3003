/*
 * Runs either side of a telnet call over a non-blocking socket, with libtelnet doing the parsing
 * and escaping. Received bytes go through compression_ and then telnet_recv, which calls back into
 * Event before it returns; data events land in the caller's string through sink_, and negotiation
 * events set the flags that Send and the data path obey. Outgoing bytes, negotiation replies
 * included, come back as send events and end in Write, so a call into libtelnet can close the
 * socket. ConnectTcp stands apart and makes a connected socket from a host name.
 */
#include "telnet.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <libtelnet.h>

#include "sendall.h"

namespace zdproxy {
namespace {

// What each side agrees to: {option, what we do, what we let the peer do}.
const telnet_telopt_t kAsClient[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_ECHO, TELNET_WONT, TELNET_DO},
    {TELNET_TELOPT_NAWS, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_TTYPE, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_COMPRESS2, TELNET_WONT, TELNET_DONT},  // never agreed, either way
    {-1, 0, 0},
};
// The client's table turned round for echo and window size: this side echoes, and the peer reports
// its size.
const telnet_telopt_t kAsServer[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_NAWS, TELNET_WONT, TELNET_DO},
    {TELNET_TELOPT_COMPRESS2, TELNET_WONT, TELNET_DONT},
    {-1, 0, 0},
};

const char* const kTerminalType = "ANSI";

}  // namespace

// The negotiations below already raise send events that reach Write through `this`, so fd_ and
// telnet_ must be set before them.
TelnetConnection::TelnetConnection(int fd, Side side) : fd_(fd), side_(side) {
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  int one = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // keys go out one by one
  telnet_ = telnet_init(side == Side::Client ? kAsClient : kAsServer, &TelnetConnection::OnEvent, 0, this);
  if (side == Side::Client) {
    // Binary is agreed for each direction separately: WILL covers what is sent, DO what is
    // received. Window size and terminal type are not offered here; the table lets libtelnet agree
    // when the server asks.
    telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_BINARY);
    telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_BINARY);
    telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_SGA);
  } else {
    telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_ECHO);
    telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_SGA);
    telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_BINARY);
    telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_BINARY);
    telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_NAWS);
  }
}

TelnetConnection::~TelnetConnection() {
  if (telnet_) telnet_free(telnet_);
  Close();
}

// Only the socket goes. This can run inside a libtelnet callback, so telnet_ has to live on until
// the destructor.
void TelnetConnection::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool TelnetConnection::Receive(std::string* data) {
  if (fd_ < 0) return false;
  char buf[4096];
  // A read that does not fill the buffer is taken to have emptied the socket: with 5000 bytes
  // waiting, the reads give 4096 and 904, and the second returns without another try.
  for (;;) {
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) {
      std::string parsed = compression_.Feed(std::string_view(buf, static_cast<std::size_t>(n)));
      // Set only while telnet_recv runs, as the events it raises are the ones that may add to the
      // caller's string.
      sink_ = data;
      telnet_recv(telnet_, parsed.data(), parsed.size());
      sink_ = nullptr;
      if (fd_ < 0) return false;  // a protocol error closed it
      // A BBS that sends faster than it is read is taken in turns: the rest stays readable.
      if (static_cast<std::size_t>(n) < sizeof buf || data->size() >= kReceiveTurn) return true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    // Reached at the peer's end of stream (n is 0) and on any other read error.
    Close();
    return false;
  }
}

void TelnetConnection::Send(std::string_view bytes) {
  if (fd_ < 0) return;
  if (binaryOut_) {
    telnet_send(telnet_, bytes.data(), bytes.size());
    return;
  }
  // Until binary is agreed, a CR must be followed by LF or NUL, so each CR gets a NUL: "A" CR goes
  // out as three bytes.
  std::string out;
  for (char c : bytes) {
    out += c;
    if (c == '\r') out += '\0';
  }
  telnet_send(telnet_, out.data(), out.size());
}

// A size set before the peer has asked for it is only remembered; the peer's DO then sends it.
void TelnetConnection::SetWindowSize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  if (naws_) SendWindowSize();
}

void TelnetConnection::SendWindowSize() {
  // Two bytes each, high byte first: 300 columns become 1 and 44. libtelnet doubles a byte of 255,
  // which would otherwise read as a command.
  const char size[4] = {static_cast<char>((columns_ >> 8) & 0xFF), static_cast<char>(columns_ & 0xFF),
                        static_cast<char>((rows_ >> 8) & 0xFF), static_cast<char>(rows_ & 0xFF)};
  telnet_subnegotiation(telnet_, TELNET_TELOPT_NAWS, size, sizeof size);
}

void TelnetConnection::OnEvent(telnet_t*, telnet_event_t* ev, void* self) {
  static_cast<TelnetConnection*>(self)->Event(ev);
}

void TelnetConnection::Event(telnet_event_t* ev) {
  switch (ev->type) {
    case TELNET_EV_DATA:
      for (std::size_t i = 0; i < ev->data.size; ++i) {
        // lastWasCr_ is a member because CR and NUL may come in different pieces. One NUL is
        // dropped per CR: CR NUL NUL gives CR NUL, and CR LF passes whole.
        char c = ev->data.buffer[i];
        // Without binary, a line end is CR NUL or CR LF: the NUL is padding.
        if (!binaryIn_ && lastWasCr_ && c == '\0') {
          lastWasCr_ = false;
          continue;
        }
        lastWasCr_ = c == '\r';
        if (sink_) *sink_ += c;
      }
      break;
    case TELNET_EV_SEND:
      Write(ev->data.buffer, ev->data.size);
      break;
    // WILL and WONT speak of what the peer sends, hence binaryIn_; DO and DONT below speak of what
    // this side sends, hence binaryOut_.
    case TELNET_EV_WILL:
      if (ev->neg.telopt == TELNET_TELOPT_BINARY) binaryIn_ = true;
      if (ev->neg.telopt == TELNET_TELOPT_ECHO) peerEchoes_ = true;
      break;
    case TELNET_EV_WONT:
      if (ev->neg.telopt == TELNET_TELOPT_BINARY) binaryIn_ = false;
      if (ev->neg.telopt == TELNET_TELOPT_ECHO) peerEchoes_ = false;
      break;
    case TELNET_EV_DO:
      if (ev->neg.telopt == TELNET_TELOPT_BINARY) binaryOut_ = true;
      if (ev->neg.telopt == TELNET_TELOPT_NAWS && side_ == Side::Client) {
        naws_ = true;
        // Sent at once, so the server need not wait for a resize to learn the size.
        SendWindowSize();
      }
      break;
    case TELNET_EV_DONT:
      if (ev->neg.telopt == TELNET_TELOPT_BINARY) binaryOut_ = false;
      if (ev->neg.telopt == TELNET_TELOPT_NAWS) naws_ = false;
      break;
    case TELNET_EV_TTYPE:
      if (side_ == Side::Client && ev->ttype.cmd == TELNET_TTYPE_SEND) telnet_ttype_is(telnet_, kTerminalType);
      break;
    case TELNET_EV_SUBNEGOTIATION:
      if (side_ == Side::Server && ev->sub.telopt == TELNET_TELOPT_NAWS && ev->sub.size == 4 && onWindowSize) {
        // Read as unsigned, since a plain char of 200 could turn negative. Bytes 1 and 44 give 256
        // + 44 = 300.
        const unsigned char* b = reinterpret_cast<const unsigned char*>(ev->sub.buffer);
        onWindowSize(b[0] << 8 | b[1], b[2] << 8 | b[3]);
      }
      break;
    case TELNET_EV_ERROR:
      Close();  // the stream cannot be read any further
      break;
    default:
      break;
  }
}

void TelnetConnection::Write(const char* bytes, std::size_t n) {
  // A peer that takes nothing for so long is gone.
  if (fd_ >= 0 && !SendAll(fd_, bytes, n, 10000)) Close();
}

// Tries the addresses in the resolver's order and returns the first that connects, still
// non-blocking, or -1. The timeout holds for each address, so three silent ones at 30 seconds take
// about 90; the name lookup is not counted.
int ConnectTcp(const std::string& host, const std::string& port, int timeoutMs, std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  int rc = getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
  if (rc != 0) {
    *error = gai_strerror(rc);
    return -1;
  }
  int fd = -1;
  std::string why = "no address";
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) continue;
    int r = ::connect(fd, a->ai_addr, a->ai_addrlen);
    if (r != 0 && errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      int ready;
      do ready = ::poll(&p, 1, timeoutMs); while (ready < 0 && errno == EINTR);
      // Stays in place when the poll times out, so that silence is reported as a timeout.
      int soError = ETIMEDOUT;
      socklen_t len = sizeof soError;
      // A socket also turns writable when the connect failed; SO_ERROR tells which it was.
      if (ready > 0) getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
      r = soError == 0 ? 0 : -1;
      errno = soError;
    }
    if (r != 0) {
      // Taken before the close, which may change errno. A later failure overwrites it, so the
      // caller hears of the last address that refused.
      why = std::strerror(errno);
      ::close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  if (fd < 0) *error = why;
  return fd;
}

}  // namespace zdproxy
