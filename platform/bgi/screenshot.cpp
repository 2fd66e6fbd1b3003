/*
 * Saves the current framebuffer as a PNG through libpng, one row at a time, turning each colour
 * index into RGB with the palette.
 */
#include "screenshot.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "graphstate.h"

namespace bgiplat {

bool WriteScreenshot(const char* path) {
  const GraphState& g = State();
  const int w = g.fb.Width(), h = g.fb.Height();
  if (w <= 0 || h <= 0) return false;
  std::FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(out);
    return false;
  }
  // Built before setjmp, so a libpng error that jumps back there still leaves the vector to be
  // destroyed normally on return.
  std::vector<png_byte> row(static_cast<std::size_t>(w) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t rgb = g.palette.Rgb(g.fb.Get(x, y));
      // The high byte goes first: 0xFF8000 becomes 255, 128, 0.
      row[x * 3] = static_cast<png_byte>(rgb >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(rgb >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(rgb);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes what stdio still buffers, so a full disk may first show here.
  return std::fclose(out) == 0;
}

}  // namespace bgiplat
