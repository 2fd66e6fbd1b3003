// What a terminal says about its pictures when asked, picked out of the bytes it sends: its
// answers are taken out, everything else (the keys a player typed meanwhile) is kept, in order.
// The answers are control sequences (ESC [ ... final) and, for kitty's graphics protocol, an
// application program command (ESC _ G ... ESC \).
#pragma once

#include <cstddef>
#include <string>

namespace bgiplat {

struct TerminalAnswers {
  bool attributes = false;             // the primary device attributes came
  bool sixel = false;                  // and they list 4
  int colorRegisters = 0;              // 0: not told
  int areaWidth = 0, areaHeight = 0;   // the largest picture, in pixels (0: not told)
  int textWidth = 0, textHeight = 0;   // the text area, in pixels (0: not told)
  int cellWidth = 0, cellHeight = 0;   // one character cell, in pixels (0: not told)
  int pixelMouse = 0;                  // the mode report of mouse reports in pixels: 1 or 3 set,
                                       // 2 or 4 reset (both: offered), 0 not recognised
  bool pixelLocator = false;           // the DEC locator answered, asked for in pixels
  bool kittyGraphics = false;          // kitty's graphics protocol answered its query OK
};

class ReplyScanner {
 public:
  explicit ReplyScanner(TerminalAnswers* answers) : answers_(answers) {}

  void Feed(const char* data, std::size_t size);
  // No more answers will come: a sequence begun and not ended was typed, and is kept.
  void Finish();
  // The bytes that were no answer.
  const std::string& Kept() const { return kept_; }

 private:
  void Take(char c);
  bool Answer(const std::string& body);
  bool Command(const std::string& body);

  TerminalAnswers* answers_;
  std::string pending_;  // an escape sequence being read
  std::string kept_;
};

}  // namespace bgiplat
