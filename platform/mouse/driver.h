// The driver's one instance: its state, and the pointer of the window (or of a test) feeding it.
#pragma once

#include "screen.h"
#include "mousedriver.h"
#include "mousestate.h"

namespace mouseplat {

class Driver : public bgiplat::PointerSink {
 public:
  Driver();

  // Reset: the state for the screen now shown, the pointer put in its middle.
  void Reset();
  void MoveTo(int x, int y);  // clamped to the ranges; the window's pointer follows
  void ClampToRanges();

  void OnPointer(int x, int y, unsigned buttons) override;
  bgiplat::PointerLook Look() override;

  MouseState s;
  bool present;
  int hostX = 0, hostY = 0;  // where the window's (or the test's) pointer is
  unsigned hostButtons = 0;
};

Driver& TheDriver();

// False when ZDH_MOUSE is "off": there is no mouse, as on a PC without a mouse driver.
bool MousePresent();

}  // namespace mouseplat
