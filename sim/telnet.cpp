/*
 * Speaks the game's end of a telnet line through libtelnet. Pump reads raw bytes from the socket
 * and feeds them to the library, which calls Event back: data lands in in_, where Get takes it,
 * and negotiation answers fill agreed_. Put goes the other way, and the library's send events
 * write to the socket. Negotiate belongs before the talk, since what is agreed decides how Put
 * writes a CR. Once closed_ is set it stays set.
 */
#include "telnet.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <libtelnet.h>

namespace zdsim {

namespace {
// Each row gives what this end may do, then what the caller may do; the row with -1 ends the
// table.
const telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_TTYPE, TELNET_WONT, TELNET_DO},
    {TELNET_TELOPT_NAWS, TELNET_WONT, TELNET_DO},
    {-1, 0, 0},
};
// Answers awaited: ECHO, SGA, binary in, binary out, TTYPE's name, NAWS's size.
constexpr int kAnswers = 6;
}  // namespace

std::string Agreed::Describe() const {
  std::string d = "telnet:";
  d += binaryIn && binaryOut ? " binary both ways" : binaryIn ? " binary in only" : binaryOut ? " binary out only" : " no binary";
  d += echoByGame ? ", echo by the game" : ", echo by the caller";
  d += sga ? ", suppress-go-ahead" : ", go-ahead";
  d += ", terminal " + (terminal.empty() ? std::string("unknown") : terminal);
  d += ", window " + (columns ? std::to_string(columns) + "x" + std::to_string(rows) : std::string("unknown"));
  return d;
}

// libtelnet keeps this pointer for its callbacks, so the port must stay at one address. The socket
// and the transcript remain with whoever made them: the destructor frees neither.
TelnetPort::TelnetPort(int fd, Transcript* t) : fd_(fd), t_(t) {
  telnet_ = telnet_init(kOptions, &TelnetPort::OnEvent, 0, this);
}

TelnetPort::~TelnetPort() {
  if (telnet_) telnet_free(telnet_);
}

void TelnetPort::OnEvent(telnet_t*, telnet_event_t* ev, void* self) { static_cast<TelnetPort*>(self)->Event(ev); }

void TelnetPort::Event(telnet_event_t* ev) {
  switch (ev->type) {
    case TELNET_EV_DATA: {
      std::string got;
      for (size_t i = 0; i < ev->data.size; ++i) {
        char c = ev->data.buffer[i];
        // CR NUL is a line end in the caller's NVT mode, which may still be in force while
        // binary is being agreed: the NUL is padding either way.
        if (lastCr_ && c == '\0') {
          lastCr_ = false;
          continue;
        }
        // A member, because a read may end between the two bytes: "A\r" and then "\0B" give A, CR,
        // B.
        lastCr_ = c == '\r';
        got += c;
      }
      if (t_ && !got.empty()) t_->Received(got.data(), got.size());
      in_.insert(in_.end(), got.begin(), got.end());
      break;
    }
    case TELNET_EV_SEND: {
      const char* p = ev->data.buffer;
      size_t n = ev->data.size;
      while (n > 0 && !closed_) {
        // May take only part of the data, hence the loop. MSG_NOSIGNAL makes a vanished peer an
        // error here, not a SIGPIPE that ends the process.
        ssize_t w = ::send(fd_, p, n, MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno == EAGAIN) {
          pollfd o{fd_, POLLOUT, 0};
          ::poll(&o, 1, 100);
          continue;
        }
        if (w <= 0) {
          closed_ = true;
          break;
        }
        p += w;
        n -= size_t(w);
      }
      break;
    }
    case TELNET_EV_DO:
      if (ev->neg.telopt == TELNET_TELOPT_ECHO) agreed_.echoByGame = true, ++answers_;
      if (ev->neg.telopt == TELNET_TELOPT_SGA) agreed_.sga = true, ++answers_;
      if (ev->neg.telopt == TELNET_TELOPT_BINARY) agreed_.binaryOut = true, ++answers_;
      break;
    case TELNET_EV_WILL:
      if (ev->neg.telopt == TELNET_TELOPT_BINARY) agreed_.binaryIn = true, ++answers_;
      if (ev->neg.telopt == TELNET_TELOPT_TTYPE) telnet_ttype_send(telnet_);
      break;
    case TELNET_EV_DONT:
    case TELNET_EV_WONT:
      ++answers_;  // refused: nothing more will come for it
      break;
    case TELNET_EV_TTYPE:
      if (ev->ttype.cmd == TELNET_TTYPE_IS && ev->ttype.name) {
        agreed_.terminal = ev->ttype.name;
        ++answers_;
      }
      break;
    case TELNET_EV_SUBNEGOTIATION:
      // Two 16-bit numbers, high byte first: 0 80 0 24 is 80 by 24. Once a width is known, later
      // resizes update the size without counting as answers.
      if (ev->sub.telopt == TELNET_TELOPT_NAWS && ev->sub.size == 4) {
        const unsigned char* b = reinterpret_cast<const unsigned char*>(ev->sub.buffer);
        bool first = agreed_.columns == 0;
        agreed_.columns = b[0] << 8 | b[1];
        agreed_.rows = b[2] << 8 | b[3];
        if (first) ++answers_;
      }
      break;
    case TELNET_EV_ERROR:
      closed_ = true;
      break;
    default:
      break;
  }
}

bool TelnetPort::Settled() const { return answers_ >= kAnswers; }

void TelnetPort::Negotiate(int ms) {
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_ECHO);
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_SGA);
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_BINARY);
  telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_BINARY);
  telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_TTYPE);
  telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_NAWS);
  // One fixed deadline for all rounds, so a trickle of input cannot stretch the wait.
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!Settled() && !closed_) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0 || !Pump(int(left))) break;
  }
  if (t_) t_->Note(agreed_.Describe());
}

// A timeout also returns true, so callers keep their own deadline; -1 waits without end. A read
// may hold only telnet commands and leave in_ empty, which is why Get loops.
bool TelnetPort::Pump(int timeoutMs) {
  pollfd p{fd_, POLLIN, 0};
  int r;
  do r = ::poll(&p, 1, timeoutMs); while (r < 0 && errno == EINTR);
  if (r <= 0) return true;
  char buf[4096];
  ssize_t n;
  do n = ::read(fd_, buf, sizeof buf); while (n < 0 && errno == EINTR);
  if (n <= 0) {
    closed_ = true;
    return false;
  }
  telnet_recv(telnet_, buf, size_t(n));
  return !closed_;
}

void TelnetPort::Linger(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!closed_) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0 || !Pump(int(left))) break;
  }
}

// Hands out queued bytes even after the line has closed, and -1 only when none are left. The cast
// keeps byte FF at 255, apart from -1.
int TelnetPort::Get() {
  while (in_.empty()) {
    if (closed_ || !Pump(-1)) return -1;
  }
  char c = in_.front();
  in_.pop_front();
  return (unsigned char)c;
}

void TelnetPort::Put(const char* data, size_t n) {
  if (closed_) return;
  if (agreed_.binaryOut) {
    telnet_send(telnet_, data, n);
    return;
  }
  // Outside binary mode a bare CR travels as CR NUL, so the NUL is added here. The length is
  // passed on because the text may then hold NULs.
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out += data[i];
    if (data[i] == '\r') out += '\0';
  }
  telnet_send(telnet_, out.data(), out.size());
}

}  // namespace zdsim
