/*
 * Sizes the picture and fills rectangles in it, both bumping the generation. Fill writes whole row
 * spans without a bounds test, so callers must clip first.
 */
#include "framebuffer.h"

#include <cstring>

namespace bgiplat {

void Framebuffer::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * height, 0);
  Touch();
}

void Framebuffer::Fill(int x0, int y0, int x1, int y1, uint8_t color) {
  for (int y = y0; y <= y1; ++y)
    std::memset(&pixels_[static_cast<std::size_t>(y) * width_ + x0], color,
                static_cast<std::size_t>(x1 - x0 + 1));
  Touch();
}

}  // namespace bgiplat
