// Where the picture is shown: an SDL2 window on an X11 or Wayland display, a whole multiple of
// the frame in 4:3 (SDL2 is loaded when the first window opens, never at program start), or
// nothing at all in headless mode. The window's pointer and keys come back through here: a
// pointing device attaches itself, and keys typed into the window (or the terminal) reach
// kbhit and getch while it is open.
#pragma once

#include <cstdint>
#include <string>

#include <SDL2/SDL_rect.h>

namespace bgiplat {

// What a pointing device wants drawn over the picture.
struct PointerLook {
  bool shown = false;
  int x = 0, y = 0;        // framebuffer pixel of the hot spot
  int hotX = 0, hotY = 0;  // hot spot within the 16 x 16 image
  uint16_t screenMask[16] = {};  // a 0 bit clears the pixel under it
  uint16_t cursorMask[16] = {};  // then a 1 bit inverts it; bit 15 is the leftmost column
};

// A pointing device: told where the window's pointer is, in framebuffer pixels, with the
// buttons held (bit 0 left, bit 1 right, bit 2 middle).
class PointerSink {
 public:
  virtual ~PointerSink() = default;
  virtual void OnPointer(int x, int y, unsigned buttons) = 0;
  virtual PointerLook Look() = 0;
};

void AttachPointer(PointerSink* sink);
PointerSink* AttachedPointer();
// The pointer's look changed: show it again at the next chance.
void PointerLookChanged();
// Puts the window's pointer on a framebuffer pixel (nothing without a window).
void WarpPointer(int x, int y);
// Something arrived from outside the window (a test feeding the mouse, say): not idle.
void NoteInput();

// Called by everything that asks for input: shows a changed picture, takes the window's
// events, and when nothing happened since the last call (no input, no drawing) waits for the
// next event or a few milliseconds, so a program polling in a loop sleeps.
void Poll();
// Waits up to ms for an event of the window (or sleeps that long without one).
void WaitForEvent(unsigned ms);

bool WindowOpen();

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

// For the library's start and end: open a window for a picture of this size (false, with the
// reason, when there is no display), show a new size, close it.
bool OpenDisplay(int width, int height, std::string* problem);
void ResizeDisplay(int width, int height);
void CloseDisplay();

}  // namespace bgiplat
