// The transcript of a session: every chunk of bytes received, with its time.
// One line per chunk: milliseconds since the session began (to the microsecond), a blank, the bytes escaped
// (\r \n \t \\ and \xHH for every other byte outside printable ASCII).
// What the caller types at the BBS's password question is recorded as stars, as a BBS's log has it.
#pragma once
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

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

  // A logon: the lines from Hold() on are kept back (a caller may type ahead of the password
  // question, in the chunk of his name) until Release() writes them, the `n` received bytes
  // from the `from`th one received since Hold() as stars (line ends and NULs as they came).
  // Clear() writes those before the first chunk that reaches past byte `upTo`, which is no
  // secret: the logon's lines come out as they are read.
  void Hold();  // held already: goes on holding
  void Clear(size_t upTo);
  void Release(size_t from, size_t n);

 private:
  struct Held {
    double ms;
    std::string bytes;  // received
    std::string line;   // or a line as it is written
    size_t at;          // the first byte's place in what was received since Hold()
  };
  double Ms() const;
  void Write(const std::string& line);
  std::string ReceivedLine(double ms, const std::string& bytes) const;
  // The held lines before the first chunk reaching past `upTo` (npos: all), bytes [from, from + n) starred.
  void WriteHeld(size_t upTo, size_t from, size_t n);

  std::FILE* f_ = nullptr;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  bool holding_ = false;
  std::vector<Held> held_;
  size_t heldBytes_ = 0;
};

}  // namespace zdsim
