// A port that plays back typed bytes and collects the game's output.
#pragma once
#include <string>
#include "session.h"

class ScriptPort : public zdsim::Port {
 public:
  explicit ScriptPort(std::string in) : in_(std::move(in)) {}
  int Get() override { return pos_ < in_.size() ? (unsigned char)in_[pos_++] : -1; }
  void Put(const char* d, size_t n) override { out.append(d, n); }
  std::string out;
 private:
  std::string in_;
  size_t pos_ = 0;
};

// What the driver's SendString puts on the line: every ";" followed by a space.
inline std::string Typed(const std::string& keys) {
  std::string out;
  for (char c : keys) {
    out += c;
    if (c == ';') out += ' ';
  }
  return out;
}
