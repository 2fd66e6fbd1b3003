#include "compressionfilter.h"

#include <libtelnet.h>

namespace zdproxy {

namespace {
// The most bytes the library buffers of one subnegotiation; at the next one it gives the
// subnegotiation up (that byte is lost) and reads plain data again.
constexpr std::size_t kSbLimit = 16384;
constexpr char kIac = static_cast<char>(TELNET_IAC);
}  // namespace

// One more byte of the open subnegotiation; false when the library would give it up there.
bool CompressionFilter::Buffered() {
  if (sbBytes_ == kSbLimit) {
    state_ = State::Data;
    return false;
  }
  ++sbBytes_;
  return true;
}

// The byte after an IAC outside a subnegotiation; the IAC itself is not written yet.
void CompressionFilter::Command(unsigned char c, std::string& out) {
  switch (c) {
    case TELNET_SB:
      state_ = State::SbOption;  // held until the option shows
      break;
    case TELNET_WILL: case TELNET_WONT: case TELNET_DO: case TELNET_DONT:
      out += kIac;
      out += static_cast<char>(c);
      state_ = State::Option;
      break;
    default:  // an escaped IAC or a command of its own
      out += kIac;
      out += static_cast<char>(c);
      state_ = State::Data;
      break;
  }
}

std::string CompressionFilter::Feed(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (char byte : in) {
    unsigned char c = static_cast<unsigned char>(byte);
    switch (state_) {
      case State::Data:
        if (c == TELNET_IAC) state_ = State::Iac;
        else out += byte;
        break;
      case State::Iac:
        Command(c, out);
        break;
      case State::Option:
        out += byte;
        state_ = State::Data;
        break;
      case State::SbOption:
        sbBytes_ = 0;
        if (c == TELNET_TELOPT_COMPRESS2) {
          ++removed_;
          state_ = State::Drop;
        } else {
          out += kIac;
          out += static_cast<char>(TELNET_SB);
          out += byte;
          state_ = State::Sb;
        }
        break;
      case State::Sb:
        if (c == TELNET_IAC) {
          state_ = State::SbIac;  // held: it may start a command of its own
        } else {
          out += byte;
          Buffered();
        }
        break;
      case State::SbIac:
        if (c == TELNET_SE) {
          out += kIac;
          out += byte;
          state_ = State::Data;
        } else if (c == TELNET_IAC) {
          out += kIac;
          out += byte;
          state_ = State::Sb;
          Buffered();
        } else {
          // The library ends the subnegotiation here and reads the byte as a command after an
          // IAC: the same as an IAC SE before it, which keeps what follows in step.
          out += kIac;
          out += static_cast<char>(TELNET_SE);
          Command(c, out);
        }
        break;
      case State::Drop:
        if (c == TELNET_IAC) state_ = State::DropIac;
        else Buffered();
        break;
      case State::DropIac:
        if (c == TELNET_SE) {
          state_ = State::Data;
        } else if (c == TELNET_IAC) {
          if (Buffered()) state_ = State::Drop;
        } else {
          Command(c, out);
        }
        break;
    }
  }
  return out;
}

}  // namespace zdproxy
