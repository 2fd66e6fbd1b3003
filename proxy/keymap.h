// The player's keys as a BBS expects them from an ANSI-BBS terminal: cursor and function
// keys of the host terminal turned into the ANSI-BBS sequences, Backspace as BS, Delete as
// DEL, and typed characters turned into the PC's character set when the terminal is UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace zdproxy {

class KeyTranslator {
 public:
  explicit KeyTranslator(bool utf8) : utf8_(utf8) {}
  // The BBS's bytes for the next keys typed. An unfinished sequence is held back.
  std::string Feed(std::string_view bytes);
  // True while a lone ESC or the start of a sequence is held back.
  bool Holding() const { return !held_.empty(); }
  // Lets go of what is held: a lone ESC, or a sequence that never finished, goes as typed.
  std::string Flush();

 private:
  std::string TranslateSequence(const std::string& seq) const;
  bool utf8_;
  std::string held_;  // an escape sequence or a UTF-8 character not yet complete
};

}  // namespace zdproxy
