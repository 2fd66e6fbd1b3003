/*
 * Reduces a terminal byte stream to readable text and remembers its last non-blank line.
 * PlainText::Feed first strips escape sequences through EscapeStripper, then settles line ends,
 * control bytes and high bytes; LastLine takes text already made plain. All three keep state
 * between calls, so sequences and lines may be split across chunks.
 */
#include "plaintext.h"

#include "codepage.h"

namespace zdproxy {

namespace {
constexpr char kEsc = 27;
// No sequence a BBS sends comes near this; a longer one is line noise and ends here.
constexpr std::size_t kMaxSequence = 256;
constexpr std::size_t kMaxLine = 200;

bool Blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }
}  // namespace

std::string EscapeStripper::Feed(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    unsigned char c = static_cast<unsigned char>(ch);
    // The 256 bytes after ESC can be swallowed; the 257th is handled as text again, so an
    // unterminated sequence cannot hide the rest of the stream.
    if (state_ != State::Text && ++length_ > kMaxSequence) state_ = State::Text;
    switch (state_) {
      case State::Text:
        if (c == kEsc) {
          state_ = State::Escape;
          length_ = 0;
        } else {
          out += ch;
        }
        break;
      case State::Escape:
        if (c == '[') state_ = State::Csi;
        else if (c == ']' || c == 'P' || c == '_' || c == '^') state_ = State::String;  // OSC, DCS, APC, PM
        else state_ = State::Text;  // a two-byte sequence
        break;
      case State::Csi:
        // In ESC [ 1 ; 3 1 m the digits and the semicolon lie below 0x40, so the m ends it.
        if (c >= 0x40 && c <= 0x7E) state_ = State::Text;
        break;
      case State::String:  // up to BEL or ESC backslash
        if (c == 7) state_ = State::Text;
        else if (c == kEsc) state_ = State::StringEscape;
        break;
      case State::StringEscape:
        state_ = c == '\\' ? State::Text : State::String;
        break;
    }
  }
  return out;
}

std::string PlainText::Feed(std::string_view bytes) {
  std::string text = strip_.Feed(bytes), out;
  out.reserve(text.size() + text.size() / 4);
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    // A CR is held until the next byte: CR LF gives one newline, and CR before anything else gives
    // a newline ahead of that byte.
    if (cr_) {
      cr_ = false;
      out += '\n';
      if (c == '\n') continue;
    }
    if (c == '\r') {
      cr_ = true;
    } else if (c == '\n' || c == '\t') {
      out += ch;
    } else if (c < 0x20 || c == 0x7F) {
      // bell, backspace, form feed, NUL: nothing to show in a log
    } else if (c >= 0x80 && pc_ && utf8_) {
      out += dosplat::Cp437ToUtf8(c);
    } else {
      out += ch;
    }
  }
  return out;
}

void LastLine::Feed(std::string_view plain) {
  for (char c : plain) {
    if (c == '\n') {
      // Blank lines do not replace previous_, so Text() can still return the last line that said
      // something.
      if (!Blank(current_)) previous_ = current_;
      current_.clear();
    } else if (current_.size() < kMaxLine) {
      current_ += c;
    }
  }
}

std::string LastLine::Text() const {
  std::string l = Blank(current_) ? previous_ : current_;
  std::size_t end = l.find_last_not_of(" \t");
  return end == std::string::npos ? "" : l.substr(0, end + 1);
}

}  // namespace zdproxy
