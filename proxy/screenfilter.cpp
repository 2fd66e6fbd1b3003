#include "screenfilter.h"

#include "codepage.h"

namespace zdproxy {

namespace {
constexpr char kEsc = 27;
// No sequence a BBS sends comes near this; a longer one is line noise and is let go.
constexpr std::size_t kMaxParams = 32;
}  // namespace

std::string ScreenFilter::Feed(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (char ch : bytes) {
    unsigned char c = static_cast<unsigned char>(ch);
    switch (state_) {
      case State::Text:
        if (c == kEsc) {
          state_ = State::Escape;
          out += ch;
        } else if (utf8_ && c >= 0x80) {
          out += dosplat::Cp437ToUtf8(c);
        } else {
          out += ch;
        }
        break;
      case State::Escape:
        out += ch;
        if (c == '[') {
          state_ = State::Csi;
          params_.clear();
        } else {
          state_ = State::Text;
        }
        break;
      case State::Csi:
        out += ch;
        if (c >= 0x40 && c <= 0x7E) {  // the final byte
          if (c == 'J' && params_ == "2") out += "\x1b[H";
          state_ = State::Text;
        } else if (params_.size() < kMaxParams) {
          params_ += ch;
        } else {
          state_ = State::Text;
        }
        break;
    }
  }
  return out;
}

}  // namespace zdproxy
