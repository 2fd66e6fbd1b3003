// The transcript of a session: every chunk of bytes received, with its time.
// One line per chunk: milliseconds since the session began (to the microsecond), a blank, the bytes escaped
// (\r \n \t \\ and \xHH for every other byte outside printable ASCII).
#pragma once
#include <chrono>
#include <cstdio>
#include <string>

namespace zdsim {

std::string EscapeBytes(const char* data, size_t n);
// Decodes one escaped payload; throws std::runtime_error on a malformed escape.
std::string UnescapeBytes(const std::string& text);
// The raw bytes of a whole transcript file, in order.
std::string TranscriptBytes(const std::string& path);

class Transcript {
 public:
  Transcript() = default;
  ~Transcript();
  bool Open(const std::string& path);  // false when the file cannot be created
  void Received(const char* data, size_t n);
  void Sent(size_t n);  // a line "#> <ms> <count>": the game wrote its answer of count bytes
  void Note(const std::string& what);  // a line "# what" (the session's end and its cause)
 private:
  std::FILE* f_ = nullptr;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace zdsim
