// Where the picture is shown, chosen when graphics start: a window where the player has a
// display (DISPLAY or WAYLAND_DISPLAY) and one opens there, else the terminal when it shows
// sixel pictures, else the terminal when it answers kitty's graphics query. ZDH_GRAPHICS=window,
// sixel or kitty allows only that one (kitty: whatever the terminal answered).
#pragma once

#include "adapter.h"

namespace bgiplat {

// grOk, grNotDetected (nothing can show it) or grTerminalTooSmall.
int OpenScreen(const Environment& env, int width, int height);
void ResizeScreen(int width, int height);
void CloseScreen();

// After grTerminalTooSmall: the text size the terminal would need.
void NeededTerminal(int* columns, int* rows);
void NoteNeededTerminal(int columns, int rows);

}  // namespace bgiplat
