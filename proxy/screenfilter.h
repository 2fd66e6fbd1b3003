// What the BBS sends, made to look on the player's terminal as on a DOS screen: the PC's
// character set (code page 437) turned into UTF-8 when the terminal takes UTF-8, and a
// clear-screen that also homes the cursor, as ANSI.SYS does. Escape sequences pass whole.
#pragma once

#include <string>
#include <string_view>

namespace zdproxy {

class ScreenFilter {
 public:
  explicit ScreenFilter(bool utf8) : utf8_(utf8) {}
  // The terminal's bytes for the next piece of the BBS's stream (sequences may be split
  // across pieces).
  std::string Feed(std::string_view bytes);

 private:
  enum class State { Text, Escape, Csi };
  bool utf8_;
  State state_ = State::Text;
  std::string params_;
};

}  // namespace zdproxy
