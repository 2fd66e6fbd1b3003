// The library's state between calls, shared by the files that implement its calls.
#pragma once

#include "framebuffer.h"
#include "graphics.h"
#include "palette.h"

namespace bgiplat {

struct GraphState {
  bool on = false;
  bool headless = false;
  int driver = 0, mode = 0;
  int error = grOk;
  int maxColor = 15;
  int xasp = 10000, yasp = 10000;

  viewporttype view{};  // in screen pixels
  int cpx = 0, cpy = 0; // current position, relative to the viewport
  int color = 15, bkColor = 0;
  int fillPattern = SOLID_FILL, fillColor = 15;
  int lineStyle = SOLID_LINE, thickness = NORM_WIDTH;
  unsigned linePattern = 0xFFFF;

  int font = DEFAULT_FONT, direction = HORIZ_DIR, charSize = 1;
  int multX = 1, divX = 1, multY = 1, divY = 1;
  int hJust = LEFT_TEXT, vJust = TOP_TEXT;

  Framebuffer fb;
  Palette palette;
};

GraphState& State();

// Everything but the picture back to what a new graphics mode starts with.
void ResetDefaults();

// Sets the error that graphresult reports next.
inline void Fail(int code) { State().error = code; }

// A pixel in viewport coordinates, clipped to the viewport when its clipping is on and always
// to the screen.
inline void Plot(int x, int y, int color) {
  GraphState& g = State();
  x += g.view.left;
  y += g.view.top;
  if (g.view.clip && (x < g.view.left || x > g.view.right || y < g.view.top || y > g.view.bottom))
    return;
  if (!g.fb.Inside(x, y)) return;
  g.fb.Set(x, y, static_cast<uint8_t>(color & 15));
}

}  // namespace bgiplat
