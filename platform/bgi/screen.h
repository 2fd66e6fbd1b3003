// Where the frame is shown while graphics run: the window or the terminal, each a Screen, one
// of them at a time (none in headless mode). Everything that asks for input goes through here,
// whichever shows the frame: the pointing device that attaches itself, the program's polls and
// waits. A screen never calls the other.
#pragma once

#include <cstdint>

namespace bgiplat {

// What a pointing device wants drawn over the picture.
struct PointerLook {
  bool shown = false;
  int x = 0, y = 0;        // framebuffer pixel of the hot spot
  int hotX = 0, hotY = 0;  // hot spot within the 16 x 16 image
  uint16_t screenMask[16] = {};  // a 0 bit clears the pixel under it
  uint16_t cursorMask[16] = {};  // then a 1 bit inverts it; bit 15 is the leftmost column
};

// A pointing device: told where the screen's pointer is, in framebuffer pixels, with the
// buttons held (bit 0 left, bit 1 right, bit 2 middle).
class PointerSink {
 public:
  virtual ~PointerSink() = default;
  virtual void OnPointer(int x, int y, unsigned buttons) = 0;
  virtual PointerLook Look() = 0;
};

enum class ScreenKind { Window, Terminal };

class Screen {
 public:
  virtual ~Screen() = default;
  virtual ScreenKind Kind() const = 0;
  // A new frame size.
  virtual void Resize(int width, int height) = 0;
  // Gives the window or the terminal back.
  virtual void Close() = 0;
  // Shows a changed picture and takes the screen's input; when nothing happened since the
  // last call (no input, no drawing) waits a little, so a program polling in a loop sleeps.
  virtual void Poll() = 0;
  // Waits up to ms for the screen's input.
  virtual void Wait(unsigned ms) = 0;
  // The pointer's look changed / puts the pointer on a frame pixel, where the screen can.
  virtual void PointerLookChanged() {}
  virtual void WarpPointer(int x, int y) { (void)x, (void)y; }
  // The smallest thing the pointer must pick, in frame pixels: false, with the text size the
  // screen would need, when it cannot show the frame so that the pointer reaches each.
  virtual bool PointerGrain(int width, int height, int* neededColumns, int* neededRows) {
    (void)width, (void)height, (void)neededColumns, (void)neededRows;
    return true;
  }
};

// The screen showing the frame now; nullptr in headless mode or without graphics.
Screen* CurrentScreen();
void SetCurrentScreen(Screen* screen);

void AttachPointer(PointerSink* sink);
PointerSink* AttachedPointer();
// The pointer's look changed: show it again at the next chance.
void PointerLookChanged();
// Puts the screen's pointer on a framebuffer pixel (nothing where it has none).
void WarpPointer(int x, int y);
// Something arrived from outside the screen (a test feeding the mouse, say): not idle.
void NoteInput();
// Whether NoteInput was called since the last time this was asked.
bool TakeNotedInput();

// Called by everything that asks for input: the current screen's Poll (headless: a program
// polling in a loop sleeps a little longer each idle time, up to 20 ms).
void Poll();
// Waits up to ms for the screen's input (or sleeps that long without a screen).
void WaitForEvent(unsigned ms);

}  // namespace bgiplat
