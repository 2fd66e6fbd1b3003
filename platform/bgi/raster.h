// The pixel rules of the figures: Bresenham lines with both end points, midpoint circles and
// ellipses. Each calls plot(x, y) for every pixel; clipping is the caller's.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace bgiplat {

// The pixels of the line from (x1, y1) to (x2, y2), in order from the first end point; plot
// gets the pixel and its step number (for line patterns).
template <typename Plot>
void BresenhamLine(int x1, int y1, int x2, int y2, Plot&& plot) {
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (int step = 0;; ++step) {
    plot(x1, y1, step);
    if (x1 == x2 && y1 == y2) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

// The outline of the ellipse with radii rx and ry around the origin, one quadrant: quadrant(x, y)
// for x, y >= 0; the caller mirrors. Equal radii give the midpoint circle.
template <typename Quadrant>
void EllipseQuadrant(int rx, int ry, Quadrant&& quadrant) {
  if (rx <= 0 || ry <= 0) {  // a flat ellipse is a line through the centre
    for (int x = 0; x <= rx; ++x) quadrant(x, 0);
    for (int y = 0; y <= ry; ++y) quadrant(0, y);
    return;
  }
  if (rx == ry) {
    int x = 0, y = rx, d = 1 - rx;
    while (x <= y) {
      quadrant(x, y);
      quadrant(y, x);
      if (d < 0) {
        d += 2 * x + 3;
      } else {
        d += 2 * (x - y) + 5;
        --y;
      }
      ++x;
    }
    return;
  }
  // Midpoint ellipse, decisions scaled by 4 to stay in integers.
  const int64_t a2 = int64_t(rx) * rx, b2 = int64_t(ry) * ry;
  int64_t x = 0, y = ry;
  int64_t d = 4 * b2 - 4 * a2 * ry + a2;
  while (b2 * x < a2 * y) {  // slope above -1
    quadrant(int(x), int(y));
    if (d < 0) {
      d += 4 * b2 * (2 * x + 3);
    } else {
      d += 4 * b2 * (2 * x + 3) + 8 * a2 * (1 - y);
      --y;
    }
    ++x;
  }
  d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
  while (y >= 0) {
    quadrant(int(x), int(y));
    if (d > 0) {
      d += 4 * a2 * (3 - 2 * y);
    } else {
      d += 8 * b2 * (x + 1) + 4 * a2 * (3 - 2 * y);
      ++x;
    }
    --y;
  }
}

}  // namespace bgiplat
