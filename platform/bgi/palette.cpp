/*
 * Turns colour indexes into RGB values. Only index 0 follows the background, and a monochrome
 * palette ignores even that. Masking with 15 keeps lookups inside the table: 17 reads as 1.
 */
#include "palette.h"

namespace bgiplat {

uint32_t EgaRgb(int color) {
  static const uint32_t rgb[16] = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  return rgb[color & 15];
}

void Palette::Reset(bool monochrome) {
  mono_ = monochrome;
  background_ = 0;
}

void Palette::SetBackground(int color) { background_ = color & 15; }

uint32_t Palette::Rgb(int index) const {
  index &= 15;
  if (mono_) return index == 0 ? 0x000000 : 0xFFFFFF;
  return EgaRgb(index == 0 ? background_ : index);
}

}  // namespace bgiplat
