// Asking the terminal what pictures it can show: the device attributes, the colour registers
// and the largest picture, the sizes of its text area and of a cell, whether it reports the
// mouse in pixels (as SGR reports or through the DEC locator) and whether it speaks kitty's
// graphics protocol. The primary device attributes are asked last: every terminal answers
// them, in order, so their answer ends the wait. A terminal that says nothing ends it at the
// time-out.
#pragma once

#include <string>

#include "terminalreplies.h"

namespace bgiplat {

// The questions, as sent.
extern const char kTerminalQuestions[];

// Sends the questions on out and reads the answers from in (both the terminal, in raw mode)
// for at most timeoutMs of the clock. Bytes that were no answer (keys typed meanwhile) are left
// in typed. True when the device attributes came.
bool AskTerminal(int in, int out, unsigned timeoutMs, TerminalAnswers* answers,
                 std::string* typed);

// The terminal's size in cells and pixels, as the kernel knows it (0 where unknown).
struct WindowSize {
  int columns = 0, rows = 0;
  int width = 0, height = 0;
};
WindowSize TerminalWindowSize(int fd);

}  // namespace bgiplat
