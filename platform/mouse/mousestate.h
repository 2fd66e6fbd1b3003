// Everything the driver keeps, as one plain record: functions 21 to 23 save and restore it.
#pragma once

#include <cstdint>

namespace mouseplat {

struct MouseState {
  uint16_t buttons;            // held: bit 0 left, bit 1 right
  int16_t x, y;
  int16_t minX, maxX, minY, maxY;
  int16_t showCount;           // 0 shown, below 0 hidden
  uint16_t pressCount[3], releaseCount[3];
  int16_t pressX[3], pressY[3], releaseX[3], releaseY[3];
  int16_t mickeysX, mickeysY;  // mickeys per 8 pixels
  int32_t motionX, motionY;    // eighths of a mickey since the last motion query
  uint16_t eventMask, taskSegment, taskOffset;
  int16_t hotX, hotY;
  uint16_t screenMask[16], cursorMask[16];
  uint16_t textCursorType, textCursorArg1, textCursorArg2;
  uint16_t lightPen;
};

// The state after a reset, for a screen of this size.
MouseState ResetState(int width, int height);

}  // namespace mouseplat
