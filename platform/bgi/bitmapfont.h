// The 8x8 bitmap font: the console font cp850-8x8 of the Debian console data, read once.
#pragma once

#include <cstdint>

namespace bgiplat {

// True when the font is there (loads it the first time).
bool LoadBitmapFont();

// The eight rows of a character, bit 7 the leftmost column.
const uint8_t* BitmapGlyph(unsigned char c);

}  // namespace bgiplat
