// Where the picture is shown, chosen when graphics start: a window where the player has a
// display (DISPLAY or WAYLAND_DISPLAY) and one opens there, else the terminal when it shows
// sixel pictures. ZDH_GRAPHICS=window or sixel allows only that one.
#pragma once

#include "adapter.h"

namespace bgiplat {

// grOk, grNotDetected (nothing can show it) or grTerminalTooSmall.
int OpenScreen(const Environment& env, int width, int height);
void ResizeScreen(int width, int height);
void CloseScreen();

// After grTerminalTooSmall: the text size the terminal would need.
void NeededTerminal(int* columns, int* rows);

}  // namespace bgiplat
