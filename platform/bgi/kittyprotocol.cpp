// Kitty's graphics protocol: the terminal keeps every picture until it is deleted. At a scale
// above 1 the frame's own pixels go, and the terminal enlarges them over the cells the picture
// covers, wherever that is exact: the picture starts on a pixel of the frame and ends on a
// cell's edge inside the frame.
#include <algorithm>

#include "kittyencode.h"
#include "pictureprotocol.h"

namespace bgiplat {
namespace {

// After this many pictures the whole frame replaces them.
constexpr int kMostPictures = 64;

// The scaled length from `from` on, at least `length`, that ends on a cell's edge and on a
// frame pixel's, within `limit` (the scaled frame's size); 0 when there is none.
int CellLength(int from, int length, int limit, int scale, int cell) {
  for (int end = from + length; end <= limit; ++end)
    if ((end - from) % cell == 0 && end % scale == 0) return end - from;
  return 0;
}

class Kitty : public PictureProtocol {
 public:
  std::string Encode(const Framebuffer& fb, const uint32_t rgb[16], int x, int y, int width,
                     int height) override {
    const int s = scale_;
    if (s > 1 && x % s == 0 && y % s == 0) {
      const int w = CellLength(x, width, fb.Width() * s, s, cellWidth_);
      const int h = CellLength(y, height, fb.Height() * s, s, cellHeight_);
      if (w > 0 && h > 0)
        return encoder_.EncodeOverCells(fb, rgb, x / s, y / s, w / s, h / s, w / cellWidth_,
                                        h / cellHeight_);
    }
    return encoder_.Encode(fb, rgb, s, x, y, width, height);
  }
  std::string Clear() override { return encoder_.DeleteAll(); }
  bool Crowded() const override { return encoder_.Pictures() >= kMostPictures; }

 private:
  KittyEncoder encoder_;
};

}  // namespace

std::unique_ptr<PictureProtocol> KittyPictures() { return std::make_unique<Kitty>(); }

}  // namespace bgiplat
