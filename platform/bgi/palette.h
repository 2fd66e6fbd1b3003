// The EGA palette: what each colour index shows. Index 0 is the background, so setting the
// background colour changes what index 0 shows; a monochrome card shows 0 black, the rest white.
#pragma once

#include <cstdint>

namespace bgiplat {

// 0xRRGGBB of the 16 EGA colours.
uint32_t EgaRgb(int color);

class Palette {
 public:
  void Reset(bool monochrome);
  void SetBackground(int color);
  uint32_t Rgb(int index) const;  // 0xRRGGBB shown for a colour index

 private:
  bool mono_ = false;
  int background_ = 0;
};

}  // namespace bgiplat
