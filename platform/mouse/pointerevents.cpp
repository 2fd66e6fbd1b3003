// What the pointer does: motion within the ranges counted in mickeys, presses and releases
// counted with their positions, and the event handler called for the events in its mask.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "driver.h"
#include "graphics.h"
#include "interrupts.h"

namespace mouseplat {
namespace {

void ScreenSize(int* width, int* height) {
  // getmaxx is the last column, so 639 means a width of 640.
  if (getmaxx() > 0) {
    *width = getmaxx() + 1;
    *height = getmaxy() + 1;
  } else {  // no picture yet: the text screen's virtual 640 x 200
    *width = 640;
    *height = 200;
  }
}

}  // namespace

bool MousePresent() {
  const char* env = std::getenv("ZDH_MOUSE");
  return !(env && std::strcmp(env, "off") == 0);
}

Driver::Driver() {
  present = MousePresent();
  s = ResetState(640, 200);
  bgiplat::AttachPointer(this);
}

Driver& TheDriver() {
  static Driver driver;
  return driver;
}

void Driver::Reset() {
  int w, h;
  ScreenSize(&w, &h);
  s = ResetState(w, h);
  // ResetState clears the buttons; putting the held ones back keeps a button held through a reset
  // from counting as a new press on the next OnPointer.
  s.buttons = static_cast<uint16_t>(hostButtons & 3);
  bgiplat::WarpPointer(s.x, s.y);
  bgiplat::PointerLookChanged();
}

void Driver::ClampToRanges() {
  s.x = static_cast<int16_t>(std::clamp<int>(s.x, s.minX, s.maxX));
  s.y = static_cast<int16_t>(std::clamp<int>(s.y, s.minY, s.maxY));
}

void Driver::MoveTo(int x, int y) {
  s.x = static_cast<int16_t>(x);
  s.y = static_cast<int16_t>(y);
  ClampToRanges();
  bgiplat::WarpPointer(s.x, s.y);
  bgiplat::PointerLookChanged();
}

void Driver::OnPointer(int x, int y, unsigned buttons) {
  // Kept unclamped and even while the mouse is absent, because FeedButton repeats this position
  // and Reset takes its buttons from here.
  hostX = x;
  hostY = y;
  hostButtons = buttons;
  if (!present) return;
  unsigned events = 0;
  const int nx = std::clamp(x, int(s.minX), int(s.maxX));
  const int ny = std::clamp(y, int(s.minY), int(s.maxY));
  if (nx != s.x || ny != s.y) {
    events |= kMoved;
    // Pixels times mickeys per 8 pixels gives eighths: 3 pixels at 8 add 24, which TakeMickeys
    // hands out as 3 mickeys.
    s.motionX += (nx - s.x) * s.mickeysX;
    s.motionY += (ny - s.y) * s.mickeysY;
    s.x = static_cast<int16_t>(nx);
    s.y = static_cast<int16_t>(ny);
    if (s.showCount == 0) bgiplat::PointerLookChanged();
  }
  static const unsigned pressBits[2] = {kLeftPressed, kRightPressed};
  static const unsigned releaseBits[2] = {kLeftReleased, kRightReleased};
  for (int b = 0; b < 2; ++b) {  // a two-button mouse: the middle button is not there
    // Held now is compared with held before, so s.buttons must change only after the loop. Going
    // from 1 to 2 gives a left release and a right press in one call, events 0x0C, both at the
    // position just clamped.
    const unsigned bit = 1u << b;
    const bool was = s.buttons & bit, now = buttons & bit;
    if (now && !was) {
      ++s.pressCount[b];
      s.pressX[b] = s.x;
      s.pressY[b] = s.y;
      events |= pressBits[b];
    } else if (was && !now) {
      ++s.releaseCount[b];
      s.releaseX[b] = s.x;
      s.releaseY[b] = s.y;
      events |= releaseBits[b];
    }
  }
  s.buttons = static_cast<uint16_t>(buttons & 3);
  // One event in the mask is enough, and the handler then gets all the events, masked or not. The
  // state is stored by now, so the handler's own int 33h calls see it.
  if (!(events & s.eventMask)) return;
  if (auto task = reinterpret_cast<MouseTask>(MK_FP(s.taskSegment, s.taskOffset)))
    task(events, s.buttons, static_cast<uint16_t>(s.x), static_cast<uint16_t>(s.y));
}

bgiplat::PointerLook Driver::Look() {
  bgiplat::PointerLook look;
  look.shown = present && s.showCount == 0;
  look.x = s.x;
  look.y = s.y;
  look.hotX = s.hotX;
  look.hotY = s.hotY;
  std::memcpy(look.screenMask, s.screenMask, sizeof look.screenMask);
  std::memcpy(look.cursorMask, s.cursorMask, sizeof look.cursorMask);
  return look;
}

void MouseIdle() {
  // Called for its effect: the first call builds the driver and attaches it before polling.
  TheDriver();
  bgiplat::Poll();
}

void FeedMove(int x, int y) {
  Driver& d = TheDriver();
  bgiplat::NoteInput();
  d.OnPointer(x, y, d.hostButtons);
}

void FeedButton(int button, bool down) {
  Driver& d = TheDriver();
  // Only the lowest bit counts, so button 2 acts as 0, the left one.
  const unsigned bit = 1u << (button & 1);
  bgiplat::NoteInput();
  d.OnPointer(d.hostX, d.hostY, down ? (d.hostButtons | bit) : (d.hostButtons & ~bit));
}

void FeedClick(int x, int y, int button) {
  FeedMove(x, y);
  FeedButton(button, true);
  FeedButton(button, false);
}

}  // namespace mouseplat
