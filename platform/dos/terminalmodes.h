// The modes a full-screen program turns on in a terminal, turned off again: mouse reporting of
// every kind, the application keypad and cursor keys, the character attributes, the hidden
// cursor. Whatever took the terminal, the player gets it back with none of them on.
#pragma once

namespace dosplat {

// One write to standard output; safe in a signal handler and where nothing was turned on.
void ResetTerminalModes();

}  // namespace dosplat
