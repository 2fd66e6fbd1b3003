// The figures: pixels, lines and rectangles in the line style, circles corrected by the aspect
// ratio, filled ellipses and bars in the fill style.
#include <algorithm>
#include <utility>

#include "graphics.h"
#include "graphstate.h"
#include "raster.h"

using bgiplat::State;

namespace {

// A line in the current colour, line pattern and thickness. A thick line is three pixels
// across its slower direction.
void StyledLine(int x1, int y1, int x2, int y2) {
  // Bit 15 of the pattern belongs to step 0 and the bits repeat every 16 steps, so step 17 tests
  // bit 14. A gap in the pattern skips all three pixels of a thick line. Nothing here calls Touch;
  // each public call does it once, after its last stroke.
  bgiplat::GraphState& g = State();
  const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
  const unsigned pattern = g.linePattern;
  const int color = g.color;
  const bool thick = g.thickness == THICK_WIDTH;
  bgiplat::BresenhamLine(x1, y1, x2, y2, [&](int x, int y, int step) {
    if (!(pattern & (0x8000u >> (step & 15)))) return;
    bgiplat::Plot(x, y, color);
    if (!thick) return;
    // The two extra pixels go across the direction of travel: above and below a mostly horizontal
    // line, left and right of a mostly vertical one. A 45 degree line counts as horizontal.
    if (xMajor) {
      bgiplat::Plot(x, y - 1, color);
      bgiplat::Plot(x, y + 1, color);
    } else {
      bgiplat::Plot(x - 1, y, color);
      bgiplat::Plot(x + 1, y, color);
    }
  });
}

// Mirrors each offset of one quadrant into all four. Points on an axis are plotted twice, which
// does no harm because Plot stores a colour and does not combine it.
void EllipseOutline(int cx, int cy, int rx, int ry, int color) {
  bgiplat::EllipseQuadrant(rx, ry, [&](int x, int y) {
    bgiplat::Plot(cx + x, cy + y, color);
    bgiplat::Plot(cx - x, cy + y, color);
    bgiplat::Plot(cx + x, cy - y, color);
    bgiplat::Plot(cx - x, cy - y, color);
  });
}

// An empty fill still paints: it writes index 0, which shows the background colour, over whatever
// was there.
int FillColor() {
  const bgiplat::GraphState& g = State();
  return g.fillPattern == EMPTY_FILL ? 0 : g.fillColor;
}

// Goes through Plot pixel by pixel so that the viewport's offset and clipping apply;
// Framebuffer::Fill has neither. Reversed corners would draw nothing, hence the swaps in the
// callers.
void FillRect(int left, int top, int right, int bottom, int color) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) bgiplat::Plot(x, y, color);
}

}  // namespace

void putpixel(int x, int y, int color) {
  bgiplat::Plot(x, y, color);
  State().fb.Touch();
}

// Adds the viewport's origin as Plot does but ignores its clipping, so pixels outside the viewport
// can be read. Off the screen the answer is 0.
unsigned getpixel(int x, int y) {
  const bgiplat::GraphState& g = State();
  x += g.view.left;
  y += g.view.top;
  return g.fb.Inside(x, y) ? g.fb.Get(x, y) : 0;
}

void line(int x1, int y1, int x2, int y2) {
  StyledLine(x1, y1, x2, y2);
  State().fb.Touch();
}

void rectangle(int left, int top, int right, int bottom) {
  StyledLine(left, top, right, top);
  StyledLine(right, top, right, bottom);
  StyledLine(right, bottom, left, bottom);
  StyledLine(left, bottom, left, top);
  State().fb.Touch();
}

void circle(int x, int y, int radius) {
  bgiplat::GraphState& g = State();
  // Scales the vertical radius by xasp / yasp, rounded to nearest: radius 100 with 7750 and 10000
  // gives 780000 / 10000 = 78.
  const int ry = static_cast<int>((static_cast<long>(radius) * g.xasp + g.yasp / 2) / g.yasp);
  EllipseOutline(x, y, radius, ry, g.color);
  if (g.thickness == THICK_WIDTH) {
    EllipseOutline(x, y, radius - 1, ry - 1, g.color);
    EllipseOutline(x, y, radius + 1, ry + 1, g.color);
  }
  g.fb.Touch();
}

void fillellipse(int x, int y, int xradius, int yradius) {
  bgiplat::GraphState& g = State();
  xradius = std::abs(xradius);
  yradius = std::abs(yradius);
  // The widest outline pixel of each row bounds the fill of that row.
  std::vector<int> halfWidth(static_cast<std::size_t>(yradius) + 1, -1);
  bgiplat::EllipseQuadrant(xradius, yradius, [&](int qx, int qy) {
    halfWidth[qy] = std::max(halfWidth[qy], qx);
  });
  const int fill = FillColor();
  for (int dy = 0; dy <= yradius; ++dy) {
    // Fills strictly between the outline pixels; a row still at -1 gives an empty range.
    for (int dx = -halfWidth[dy] + 1; dx < halfWidth[dy]; ++dx) {
      bgiplat::Plot(x + dx, y + dy, fill);
      bgiplat::Plot(x + dx, y - dy, fill);
    }
  }
  EllipseOutline(x, y, xradius, yradius, g.color);
  g.fb.Touch();
}

void bar(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  FillRect(left, top, right, bottom, FillColor());
  State().fb.Touch();
}

void bar3d(int left, int top, int right, int bottom, int depth, int topflag) {
  // Ordered corners keep the depth faces on the right and top: corner (100, 80) with depth 10
  // recedes to (110, 70).
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  FillRect(left, top, right, bottom, FillColor());
  StyledLine(left, top, right, top);
  StyledLine(right, top, right, bottom);
  StyledLine(right, bottom, left, bottom);
  StyledLine(left, bottom, left, top);
  if (depth > 0) {
    // The side face, and the top face when asked for, drawn back at 45 degrees.
    StyledLine(right, bottom, right + depth, bottom - depth);
    StyledLine(right + depth, bottom - depth, right + depth, top - depth);
    if (topflag) {
      StyledLine(right, top, right + depth, top - depth);
      StyledLine(left, top, left + depth, top - depth);
      StyledLine(left + depth, top - depth, right + depth, top - depth);
    }
  }
  State().fb.Touch();
}
