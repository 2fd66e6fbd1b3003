// The picture: one colour index (0 to 15) per pixel, rows top to bottom. Every change bumps
// a generation counter, so the presentation knows when there is something new to show.
#pragma once

#include <cstdint>
#include <vector>

namespace bgiplat {

class Framebuffer {
 public:
  void Resize(int width, int height);  // and clears to colour 0
  int Width() const { return width_; }
  int Height() const { return height_; }

  bool Inside(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }
  void Set(int x, int y, uint8_t color) {
    pixels_[static_cast<std::size_t>(y) * width_ + x] = color;
  }
  uint8_t Get(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  // Fills the rectangle from (x0, y0) to (x1, y1), both corners included; it must lie inside.
  void Fill(int x0, int y0, int x1, int y1, uint8_t color);

  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  uint64_t Generation() const { return generation_; }
  void Touch() { ++generation_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t generation_ = 0;
};

}  // namespace bgiplat
