#include "keymap.h"

#include <cstring>

#include "codepage.h"

namespace zdproxy {

namespace {

constexpr char kEsc = 27;

struct Mapping {
  const char* from;  // after ESC
  const char* to;
};

// Host terminal sequences (xterm, the Linux console, rxvt) and what an ANSI-BBS terminal sends.
const Mapping kKeys[] = {
    {"[A", "\x1b[A"}, {"OA", "\x1b[A"},   // up
    {"[B", "\x1b[B"}, {"OB", "\x1b[B"},   // down
    {"[C", "\x1b[C"}, {"OC", "\x1b[C"},   // right
    {"[D", "\x1b[D"}, {"OD", "\x1b[D"},   // left
    {"[H", "\x1b[H"}, {"OH", "\x1b[H"}, {"[1~", "\x1b[H"}, {"[7~", "\x1b[H"},  // home
    {"[F", "\x1b[K"}, {"OF", "\x1b[K"}, {"[4~", "\x1b[K"}, {"[8~", "\x1b[K"},  // end
    {"[2~", "\x1b[@"},                    // insert
    {"[3~", "\x7f"},                      // delete
    {"[5~", "\x1b[V"},                    // page up
    {"[6~", "\x1b[U"},                    // page down
    {"OP", "\x1bOP"}, {"[11~", "\x1bOP"}, {"[[A", "\x1bOP"},  // F1
    {"OQ", "\x1bOQ"}, {"[12~", "\x1bOQ"}, {"[[B", "\x1bOQ"},  // F2
    {"OR", "\x1bOw"}, {"[13~", "\x1bOw"}, {"[[C", "\x1bOw"},  // F3
    {"OS", "\x1bOx"}, {"[14~", "\x1bOx"}, {"[[D", "\x1bOx"},  // F4
    {"[15~", "\x1bOt"}, {"[[E", "\x1bOt"},                    // F5
};

// True when `seq` (starting with ESC) is a whole sequence: ESC and one byte that does not
// open a longer one, ESC O and a byte, ESC [ [ and a byte, or ESC [ up to its final byte.
bool Complete(const std::string& seq) {
  if (seq.size() < 2) return false;
  char second = seq[1];
  if (second == 'O') return seq.size() >= 3;
  if (second != '[') return true;
  if (seq.size() < 3) return false;
  if (seq[2] == '[') return seq.size() >= 4;
  unsigned char last = static_cast<unsigned char>(seq.back());
  return seq.size() > 2 && last >= 0x40 && last <= 0x7E;
}

int Utf8Length(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 0;
  if (lead >= 0xC2) return 2;
  return 0;
}

}  // namespace

std::string KeyTranslator::TranslateSequence(const std::string& seq) const {
  std::string body = seq.substr(1);
  // Modifiers (ESC [ 1 ; 5 A) are dropped: the BBS knows only the plain key.
  if (body.size() > 2 && body.compare(0, 3, "[1;") == 0) body = "[" + body.substr(body.size() - 1);
  for (const Mapping& m : kKeys)
    if (body == m.from) return m.to;
  return seq;
}

std::string KeyTranslator::Feed(std::string_view bytes) {
  std::string out;
  for (char ch : bytes) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (!held_.empty() && held_[0] == kEsc) {
      if (held_.size() == 1 && c == kEsc) {  // ESC ESC: the first was a lone ESC
        out += kEsc;
        continue;
      }
      held_ += ch;
      if (Complete(held_) || held_.size() > 8) {
        out += held_.size() > 8 ? held_ : TranslateSequence(held_);
        held_.clear();
      }
      continue;
    }
    if (!held_.empty()) {  // inside a UTF-8 character
      if ((c & 0xC0) == 0x80) {
        held_ += ch;
        int need = Utf8Length(static_cast<unsigned char>(held_[0]));
        if (static_cast<int>(held_.size()) == need) {
          char32_t u = static_cast<unsigned char>(held_[0]) & (0x7F >> need);
          for (std::size_t i = 1; i < held_.size(); ++i) u = u << 6 | (static_cast<unsigned char>(held_[i]) & 0x3F);
          int pc = dosplat::Cp437FromUnicode(u);
          if (pc >= 0) out += static_cast<char>(pc);  // a character the PC cannot show is not sent
          held_.clear();
        }
        continue;
      }
      held_.clear();  // a broken character is dropped; this byte starts afresh
    }
    if (c == kEsc) {
      held_ = ch;
    } else if (c == 0x7F) {
      out += '\b';  // the Backspace key of a host terminal
    } else if (utf8_ && c >= 0x80) {
      if (Utf8Length(c)) held_ = ch;
    } else {
      out += ch;
    }
  }
  return out;
}

std::string KeyTranslator::Flush() {
  std::string out;
  if (!held_.empty() && held_[0] == kEsc) out = held_;
  held_.clear();
  return out;
}

}  // namespace zdproxy
