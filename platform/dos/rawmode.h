// The terminal's raw modes as the console and the graphics in the terminal take them: keys
// byte by byte, no echo, no translation; signals stay on.
#pragma once

#include <termios.h>

namespace dosplat {

inline termios RawModes(termios modes) {
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace dosplat
