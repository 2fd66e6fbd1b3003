// The functions of interrupt 33h, one case each.
#include <algorithm>
#include <cstring>
#include <utility>

#include "driver.h"
#include "farbuffer.h"
#include "interrupts.h"

namespace {

constexpr uint16_t kPresent = 0xFFFF;
constexpr uint16_t kButtons = 2;
constexpr uint16_t kVersion = 0x0700;  // 7.00
constexpr uint16_t kPs2OnIrq12 = 0x040C;  // type 4 (PS/2), interrupt line 12

void Query() { bgiplat::Poll(); }

uint16_t Word(int v) { return static_cast<uint16_t>(v); }

void ButtonCount(MouseRegs& r, bool presses) {
  mouseplat::Driver& d = mouseplat::TheDriver();
  Query();
  const unsigned b = r.bx;
  r.ax = d.s.buttons;
  if (b > 2) {
    r.bx = r.cx = r.dx = 0;
    return;
  }
  uint16_t* count = presses ? &d.s.pressCount[b] : &d.s.releaseCount[b];
  r.bx = *count;
  *count = 0;
  r.cx = Word(presses ? d.s.pressX[b] : d.s.releaseX[b]);
  r.dx = Word(presses ? d.s.pressY[b] : d.s.releaseY[b]);
}

void Range(int16_t* lo, int16_t* hi, int a, int b) {
  if (a > b) std::swap(a, b);
  *lo = static_cast<int16_t>(a);
  *hi = static_cast<int16_t>(b);
}

// Eighths of a mickey taken as whole mickeys; the rest stays for the next query.
uint16_t TakeMickeys(int32_t* eighths) {
  int32_t whole = *eighths / 8;
  *eighths -= whole * 8;
  return Word(whole);
}

}  // namespace

unsigned TaskSegment(MouseTask task) { return FP_SEG(reinterpret_cast<InterruptHandler>(task)); }
unsigned TaskOffset(MouseTask task) { return FP_OFF(reinterpret_cast<InterruptHandler>(task)); }

void MouseInterrupt(MouseRegs& r) {
  mouseplat::Driver& d = mouseplat::TheDriver();
  if (r.ax == 0x00) d.present = mouseplat::MousePresent();
  if (!d.present) return;  // no driver: the registers come back as they went
  mouseplat::MouseState& s = d.s;
  switch (r.ax) {
    case 0x00:  // reset
    case 0x21:  // software reset
      d.Reset();
      r.ax = kPresent;
      r.bx = kButtons;
      break;
    case 0x01:  // show the pointer
      if (s.showCount < 0) ++s.showCount;
      bgiplat::PointerLookChanged();
      break;
    case 0x02:  // hide it
      --s.showCount;
      bgiplat::PointerLookChanged();
      break;
    case 0x03:  // position and buttons
      Query();
      r.bx = s.buttons;
      r.cx = Word(s.x);
      r.dx = Word(s.y);
      break;
    case 0x04:  // move the pointer
      d.MoveTo(static_cast<int16_t>(r.cx), static_cast<int16_t>(r.dx));
      break;
    case 0x05:
      ButtonCount(r, true);
      break;
    case 0x06:
      ButtonCount(r, false);
      break;
    case 0x07:
      Range(&s.minX, &s.maxX, static_cast<int16_t>(r.cx), static_cast<int16_t>(r.dx));
      d.ClampToRanges();
      bgiplat::PointerLookChanged();
      break;
    case 0x08:
      Range(&s.minY, &s.maxY, static_cast<int16_t>(r.cx), static_cast<int16_t>(r.dx));
      d.ClampToRanges();
      bgiplat::PointerLookChanged();
      break;
    case 0x09:  // graphics pointer: hot spot and the two masks
      if (auto* masks = static_cast<const uint16_t*>(FarBuffer(r.es, r.dx))) {
        s.hotX = static_cast<int16_t>(r.bx);
        s.hotY = static_cast<int16_t>(r.cx);
        std::memcpy(s.screenMask, masks, sizeof s.screenMask);
        std::memcpy(s.cursorMask, masks + 16, sizeof s.cursorMask);
        bgiplat::PointerLookChanged();
      }
      break;
    case 0x0A:  // text pointer: kept for the text screen, which the window does not show
      s.textCursorType = r.bx;
      s.textCursorArg1 = r.cx;
      s.textCursorArg2 = r.dx;
      break;
    case 0x0B:  // motion in mickeys since the last time
      Query();
      r.cx = TakeMickeys(&s.motionX);
      r.dx = TakeMickeys(&s.motionY);
      break;
    case 0x0C:  // event handler
      s.eventMask = r.cx;
      s.taskSegment = r.es;
      s.taskOffset = r.dx;
      break;
    case 0x0D:  // light pen emulation: accepted, nothing to emulate
      s.lightPen = 1;
      break;
    case 0x0E:
      s.lightPen = 0;
      break;
    case 0x0F:  // mickeys per 8 pixels
      if (static_cast<int16_t>(r.cx) > 0) s.mickeysX = static_cast<int16_t>(r.cx);
      if (static_cast<int16_t>(r.dx) > 0) s.mickeysY = static_cast<int16_t>(r.dx);
      break;
    case 0x14: {  // swap event handlers
      const uint16_t mask = s.eventMask, seg = s.taskSegment, ofs = s.taskOffset;
      s.eventMask = r.cx;
      s.taskSegment = r.es;
      s.taskOffset = r.dx;
      r.cx = mask;
      r.es = seg;
      r.dx = ofs;
      break;
    }
    case 0x15:  // size of the state
      r.bx = sizeof(mouseplat::MouseState);
      break;
    case 0x16:
      if (void* buffer = FarBuffer(r.es, r.dx)) std::memcpy(buffer, &s, sizeof s);
      break;
    case 0x17:
      if (const void* buffer = FarBuffer(r.es, r.dx)) {
        std::memcpy(&s, buffer, sizeof s);
        bgiplat::PointerLookChanged();
      }
      break;
    case 0x24:  // driver information
      r.bx = kVersion;
      r.cx = kPs2OnIrq12;
      break;
    default:
      break;  // a function this driver does not have: registers unchanged
  }
}
