// The window: the frame in an SDL2 window on an X11 or Wayland display, a whole multiple of the
// frame in 4:3 (SDL2 is loaded when the first window opens, never at program start). Its pointer
// and keys come back through the screen calls: keys typed into the window (or the terminal)
// reach kbhit and getch while it is open.
#pragma once

#include <string>

#include <SDL2/SDL_rect.h>

#include "screen.h"

namespace bgiplat {

// Whether SDL's video driver shows the player a window (X11, Wayland), rather than drawing
// off-screen or on a console the player is not looking at.
bool ShowsThePlayerAWindow(const char* videoDriver);
// The largest whole multiple of a frame, in 4:3, that fits a display (at least 1).
int WindowFactor(int displayWidth, int displayHeight, int frameWidth);
// Where a frame stands in a window: the largest whole multiple that fits, centred; a window
// smaller than the frame gets it shrunk in its own proportions.
SDL_Rect PictureIn(int windowWidth, int windowHeight, int frameWidth, int frameHeight);
// The title of the windows opened from now on.
void SetDisplayTitle(const char* text);

// Opens a window for a picture of this size: the window's screen, or nullptr with the reason
// when there is no display.
Screen* OpenWindow(int width, int height, std::string* problem);

}  // namespace bgiplat
