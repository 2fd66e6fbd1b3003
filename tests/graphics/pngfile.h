// Test support: a PNG file read back as 0xRRGGBB pixels.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zdtest {

// Decodes a whole PNG with libpng's simplified API into one packed integer per pixel, row by row
// from the top, so pixel (x, y) is at y * width + x.
struct PngImage {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

inline bool ReadPng(const std::string& path, PngImage* image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(png));
  // The caller's image is filled only after this, so a failed read leaves it as it was.
  if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) return false;
  image->width = static_cast<int>(png.width);
  image->height = static_cast<int>(png.height);
  image->rgb.resize(static_cast<std::size_t>(image->width) * image->height);
  // Three bytes make a pixel: 255, 85, 85 become 0xFF5555.
  for (std::size_t i = 0; i < image->rgb.size(); ++i)
    image->rgb[i] =
        (uint32_t(bytes[i * 3]) << 16) | (uint32_t(bytes[i * 3 + 1]) << 8) | bytes[i * 3 + 2];
  return true;
}

}  // namespace zdtest
