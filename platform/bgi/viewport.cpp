// Drawing areas (viewports) with clipping, clearing, and the current position within them.
#include <algorithm>

#include "graphics.h"
#include "graphstate.h"

using bgiplat::State;

void setviewport(int left, int top, int right, int bottom, int clip) {
  bgiplat::GraphState& g = State();
  // Edges are inclusive, so left equal to right is one column wide. A refused call leaves the old
  // viewport and position as they were.
  if (left < 0 || top < 0 || right > getmaxx() || bottom > getmaxy() || left > right ||
      top > bottom)
    return bgiplat::Fail(grError);
  g.view = {left, top, right, bottom, clip};
  g.cpx = g.cpy = 0;
}

void getviewsettings(viewporttype* viewport) { *viewport = State().view; }

void clearviewport() {
  bgiplat::GraphState& g = State();
  // The whole viewport is filled with colour 0, whatever its clip flag says.
  g.fb.Fill(g.view.left, g.view.top, g.view.right, g.view.bottom, 0);
  g.cpx = g.cpy = 0;
}

void cleardevice() {
  bgiplat::GraphState& g = State();
  // Covers the full frame, not just the viewport, which stays set.
  g.fb.Fill(0, 0, g.fb.Width() - 1, g.fb.Height() - 1, 0);
  g.cpx = g.cpy = 0;
}

// No range check: the position may lie outside the viewport.
void moveto(int x, int y) {
  State().cpx = x;
  State().cpy = y;
}

void moverel(int dx, int dy) {
  State().cpx += dx;
  State().cpy += dy;
}

int getx() { return State().cpx; }
int gety() { return State().cpy; }
