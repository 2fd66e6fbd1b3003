// The small stroked font: the Hershey simplex font of libhersheyfont, read once. Glyphs are
// paths in font units, y upwards from the baseline, capitals 21 units high.
#pragma once

#include <vector>

namespace bgiplat {

struct StrokeGlyph {
  struct Point {
    int x, y;
  };
  int width = 0;  // advance
  std::vector<std::vector<Point>> paths;
};

constexpr int kStrokeCapHeight = 21;

// The glyph of a character, or nullptr when the font is not there (loads it the first time).
const StrokeGlyph* SmallFontGlyph(unsigned char c);
bool SmallFontThere();

}  // namespace bgiplat
