// What the BBS and a phase show, as plain text for a log: escape sequences (colours, cursor
// moves, clears) left out, CR LF and a lone CR made one line end, other control characters
// dropped. The BBS's PC characters are turned into UTF-8 when the locale takes UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace zdproxy {

// Takes the escape sequences out of a byte stream (split anywhere).
class EscapeStripper {
 public:
  std::string Feed(std::string_view bytes);

 private:
  enum class State { Text, Escape, Csi, String, StringEscape };
  State state_ = State::Text;
  std::size_t length_ = 0;
};

class PlainText {
 public:
  // `pcCharacters`: the stream is in the PC's character set (the BBS's) and is turned into
  // UTF-8 when `utf8`; otherwise its bytes above 127 pass as they are (a phase's screen,
  // already in the terminal's character set).
  PlainText(bool pcCharacters, bool utf8) : pc_(pcCharacters), utf8_(utf8) {}
  std::string Feed(std::string_view bytes);

 private:
  EscapeStripper strip_;
  bool pc_, utf8_;
  bool cr_ = false;
};

// The last line of text the stream has shown (blank lines skipped), for a message.
class LastLine {
 public:
  void Feed(std::string_view plain);
  std::string Text() const;

 private:
  std::string current_, previous_;
};

}  // namespace zdproxy
