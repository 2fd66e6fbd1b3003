// A short line of text built from words and decimal numbers, as printf's "%s", "%d" and "%u"
// write them, without reading a format at run time.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>

class TextLine {
 public:
  TextLine& Text(const char* s) {
    std::size_t len = std::strlen(s);
    if (len > Room()) len = Room();
    std::memcpy(buf_ + n_, s, len);
    n_ += len;
    return *this;
  }
  TextLine& Number(long value) {
    auto result = std::to_chars(buf_ + n_, buf_ + sizeof buf_, value);
    if (result.ec == std::errc()) n_ = static_cast<std::size_t>(result.ptr - buf_);
    return *this;
  }
  TextLine& Blank() { return Text(" "); }

  const char* data() const { return buf_; }
  std::size_t size() const { return n_; }

 private:
  std::size_t Room() const { return sizeof buf_ - n_; }
  char buf_[256];
  std::size_t n_ = 0;
};
