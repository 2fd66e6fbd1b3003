// What a section reader does with a text it cannot take (more rows than the limits, a text
// that ends early): in the input phase the program's fatal exit, as the build cannot go on
// without the list; while a ReaderFaultsCaught lives (the output phase's read-back), a
// ReaderFault thrown for its owner to catch, so the phase goes on.
#pragma once

#include <string>

struct ReaderFault {
  std::string words;  // the reader's own message: "More starbases in file than maximum allowed."
};

[[noreturn]] void ReaderFails(const char* text);

class ReaderFaultsCaught {
 public:
  ReaderFaultsCaught();
  ~ReaderFaultsCaught();
  ReaderFaultsCaught(const ReaderFaultsCaught&) = delete;
  ReaderFaultsCaught& operator=(const ReaderFaultsCaught&) = delete;

 private:
  bool before_;
};
