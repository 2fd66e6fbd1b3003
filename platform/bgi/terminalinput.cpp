#include "terminalinput.h"

#include <cstdio>
#include <cstdlib>

#include "keys.h"

namespace bgiplat {
namespace {

constexpr std::size_t kLongestSequence = 32;

bool FinalByte(char c, std::size_t position) {
  // After ESC [ or ESC O: parameters and intermediates, then a final byte.
  const unsigned char u = static_cast<unsigned char>(c);
  return position >= 2 && u >= 0x40 && u <= 0x7E;
}

}  // namespace

void TerminalInput::Feed(const char* data, std::size_t size, uint64_t nowMs) {
  for (std::size_t i = 0; i < size; ++i) {
    if (pending_.empty()) pendingSince_ = nowMs;
    Take(data[i]);
  }
}

bool TerminalInput::Expire(uint64_t nowMs) {
  if (pending_.empty() || nowMs - pendingSince_ < kEscGapMs) return false;
  // ESC alone is the key; a sequence cut short is dropped, as an unknown one is.
  if (pending_ == "\x1b") keys.push_back(doskey::Esc);
  pending_.clear();
  return true;
}

void TerminalInput::Take(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (pending_.empty()) {
    if (c == '\x1b') pending_ = c;
    else if (u == 0x7F) keys.push_back(doskey::Backspace);
    else if (c == '\n') keys.push_back(doskey::Enter);
    else keys.push_back(u);
    return;
  }
  if (pending_.size() == 1) {
    if (c == '[' || c == 'O') {
      pending_ += c;
      return;
    }
    // ESC and another key (Alt with that key): no key of the map. ESC ESC: the first is Esc.
    pending_.clear();
    if (c == '\x1b') {
      keys.push_back(doskey::Esc);
      pending_ = c;
    }
    return;
  }
  if (u < 0x20 || pending_.size() >= kLongestSequence) {  // broken off: dropped
    pending_.clear();
    Take(c);
    return;
  }
  pending_ += c;
  if (pending_[1] == 'O' ? pending_.size() == 3 : FinalByte(c, pending_.size() - 1)) {
    std::string seq;
    seq.swap(pending_);
    Sequence(seq);
  }
}

void TerminalInput::Sequence(const std::string& seq) {
  const char final = seq.back();
  if (seq.size() > 3 && seq[1] == '[' && seq[2] == '<' && (final == 'M' || final == 'm')) {
    int code = 0, column = 0, row = 0;
    char end = 0;
    if (std::sscanf(seq.c_str() + 3, "%d;%d;%d%c", &code, &column, &row, &end) != 4) return;
    if (code & 64) return;  // the wheel and the buttons beyond it
    MouseReport r;
    r.button = code & 3;
    if (r.button == 3) return;
    r.motion = code & 32;
    r.press = final == 'M';
    r.column = column;
    r.row = row;
    mouse.push_back(r);
    return;
  }
  if (seq.size() > 4 && seq[1] == '[' && final == 'w' && seq[seq.size() - 2] == '&') {
    int event = 0, buttons = 0, row = 0, column = 0;
    if (std::sscanf(seq.c_str() + 2, "%d;%d;%d;%d", &event, &buttons, &row, &column) != 4)
      return;
    if (event < 2 || event > 7) return;  // an answer to a request, or no locator
    MouseReport r;
    r.button = (event - 2) / 2;  // 2, 3 left; 4, 5 middle; 6, 7 right
    r.press = event % 2 == 0;
    r.column = column;
    r.row = row;
    r.pixels = true;
    mouse.push_back(r);
    return;
  }
  const int scan = dosplat::DecodeKeySequence(seq.c_str() + 1);
  if (scan == 0) return;  // a sequence of no key the map knows
  keys.push_back(0);
  keys.push_back(scan);
}

}  // namespace bgiplat
