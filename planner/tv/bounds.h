// Bounds as the planner gives them: left, top, right, bottom in character cells, 0-based,
// right and bottom exclusive.
#pragma once

struct TRect {
  int a_x = 0, a_y = 0, b_x = 0, b_y = 0;
  constexpr TRect() = default;
  constexpr TRect(int left, int top, int right, int bottom)
      : a_x(left), a_y(top), b_x(right), b_y(bottom) {}
  constexpr int Width() const { return b_x - a_x; }
  constexpr int Height() const { return b_y - a_y; }
  constexpr bool operator==(const TRect&) const = default;
};
