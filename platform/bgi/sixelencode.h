// A part of the framebuffer as one sixel picture (libsixel's encoder), shown a whole factor
// larger. The picture leaves the terminal's pixels outside it as they are.
#pragma once

#include <cstdint>
#include <string>

#include "framebuffer.h"

struct sixel_dither;
struct sixel_output;

namespace bgiplat {

class SixelEncoder {
 public:
  SixelEncoder();
  ~SixelEncoder();
  SixelEncoder(const SixelEncoder&) = delete;
  SixelEncoder& operator=(const SixelEncoder&) = delete;

  // The picture of the scaled frame's pixels from (x, y), width by height, with rgb[i]
  // (0xRRGGBB) shown for colour index i. Empty when the library fails.
  std::string Encode(const Framebuffer& fb, const uint32_t rgb[16], int scale, int x, int y,
                     int width, int height);

 private:
  ::sixel_dither* dither_ = nullptr;
  ::sixel_output* output_ = nullptr;
  std::string out_;
};

}  // namespace bgiplat
