#include "sixelencode.h"

#include <sixel/sixel.h>

#include <vector>

namespace bgiplat {
namespace {

int Collect(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, static_cast<std::size_t>(size));
  return size;
}

}  // namespace

SixelEncoder::SixelEncoder() {
  if (SIXEL_FAILED(sixel_dither_new(&dither_, 16, nullptr))) dither_ = nullptr;
  if (dither_) sixel_dither_set_pixelformat(dither_, SIXEL_PIXELFORMAT_PAL8);
  if (SIXEL_FAILED(sixel_output_new(&output_, Collect, &out_, nullptr))) output_ = nullptr;
  // A remote terminal's line is the bottleneck: the smaller encoding costs no more CPU here.
  if (output_) sixel_output_set_encode_policy(output_, SIXEL_ENCODEPOLICY_SIZE);
}

SixelEncoder::~SixelEncoder() {
  if (output_) sixel_output_unref(output_);
  if (dither_) sixel_dither_unref(dither_);
}

std::string SixelEncoder::Encode(const Framebuffer& fb, const uint32_t rgb[16], int scale, int x,
                                 int y, int width, int height) {
  if (!dither_ || !output_ || width <= 0 || height <= 0 || scale <= 0) return {};
  unsigned char palette[16 * 3];
  for (int i = 0; i < 16; ++i) {
    palette[3 * i] = static_cast<unsigned char>(rgb[i] >> 16);
    palette[3 * i + 1] = static_cast<unsigned char>(rgb[i] >> 8);
    palette[3 * i + 2] = static_cast<unsigned char>(rgb[i]);
  }
  sixel_dither_set_palette(dither_, palette);
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height);
  const int fw = fb.Width();
  const uint8_t* src = fb.Pixels().data();
  for (int row = 0; row < height; ++row) {
    const uint8_t* line = src + static_cast<std::size_t>((y + row) / scale) * fw;
    unsigned char* dst = &pixels[static_cast<std::size_t>(row) * width];
    if (scale == 1) {
      for (int col = 0; col < width; ++col) dst[col] = line[x + col] & 15;
    } else {
      for (int col = 0; col < width; ++col) dst[col] = line[(x + col) / scale] & 15;
    }
  }
  out_.clear();
  if (SIXEL_FAILED(sixel_encode(pixels.data(), width, height, 8, dither_, output_))) return {};
  // Pixels the picture does not set stay as they were (P2 = 1), rather than the background:
  // the last band of six rows reaches below a picture whose height is no multiple of six.
  const std::size_t q = out_.find('q');
  if (out_.compare(0, 2, "\x1bP") != 0 || q == std::string::npos) return {};
  out_.replace(0, q, "\x1bP0;1;0");
  return out_;
}

}  // namespace bgiplat
