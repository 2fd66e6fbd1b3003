#include "mousestate.h"

#include <cstring>

namespace mouseplat {
namespace {

// The arrow: a black outline with a white inside, hot spot at its tip.
constexpr uint16_t kArrowScreen[16] = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF,
                                       0x00FF, 0x007F, 0x003F, 0x001F, 0x01FF, 0x10FF,
                                       0x30FF, 0xF87F, 0xF87F, 0xFC3F};
constexpr uint16_t kArrowCursor[16] = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00,
                                       0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600,
                                       0x0600, 0x0300, 0x0300, 0x0000};

}  // namespace

MouseState ResetState(int width, int height) {
  MouseState s;
  std::memset(&s, 0, sizeof s);
  s.x = static_cast<int16_t>(width / 2);
  s.y = static_cast<int16_t>(height / 2);
  s.minX = 0;
  s.maxX = static_cast<int16_t>(width - 1);
  s.minY = 0;
  s.maxY = static_cast<int16_t>(height - 1);
  s.showCount = -1;
  s.mickeysX = 8;
  s.mickeysY = 16;
  std::memcpy(s.screenMask, kArrowScreen, sizeof s.screenMask);
  std::memcpy(s.cursorMask, kArrowCursor, sizeof s.cursorMask);
  s.textCursorArg1 = 0xFFFF;  // software cursor: keep the character, invert its colours
  s.textCursorArg2 = 0x7700;
  s.lightPen = 1;
  return s;
}

}  // namespace mouseplat
