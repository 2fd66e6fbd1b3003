// The one way every wait compares the game's bytes with a text, and the number reader.
#pragma once

#include <cstdint>

// Follows one text through the received bytes. A byte that breaks the match resets the
// position and is not tried again as the text's first character.
class TextMatch {
 public:
  explicit TextMatch(const char* text) : text_(text) {}
  // True when this byte completes the text.
  bool Feed(char c) {
    if (!text_[0]) return false;
    if (c == text_[pos_]) {
      if (!text_[++pos_]) {
        pos_ = 0;
        return true;
      }
    } else {
      pos_ = 0;
    }
    return false;
  }
  void Reset() { pos_ = 0; }
  int Position() const { return pos_; }

 private:
  const char* text_;
  int pos_ = 0;
};

// Collects the digits of a number the game sends.
class NumberReader {
 public:
  enum Result { More, Done, Stray };
  Result Feed(char c) {
    if (c >= '0' && c <= '9') {
      // The game's numbers here have at most three digits; further digits after the
      // fourth are ignored so the number text never overflows.
      if (count_ < 4) digits_[count_++] = c;
      return More;
    }
    if (c == ' ' || c == '\r' || c == '\n' || c == '-' || c == ']' || c == 't' || c == 8)
      return count_ > 0 ? Done : More;
    if (c == ',') return More;
    return Stray;
  }
  int16_t Value() const {
    int v = 0;
    for (int i = 0; i < count_; ++i) v = v * 10 + (digits_[i] - '0');
    return static_cast<int16_t>(v);
  }

 private:
  char digits_[5] = {};
  int count_ = 0;
};
