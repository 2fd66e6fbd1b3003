#include "kittyencode.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace bgiplat {
namespace {

// Image numbers above this start again at 1 (the terminal's pictures are deleted by then).
constexpr uint32_t kLastId = 0xFFFFFF;

std::string Base64(const unsigned char* data, std::size_t size) {
  static const char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out((size + 2) / 3 * 4, '=');
  char* to = out.data();
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3, to += 4) {
    const unsigned n = (unsigned{data[i]} << 16) | (unsigned{data[i + 1]} << 8) | data[i + 2];
    to[0] = kDigits[(n >> 18) & 63];
    to[1] = kDigits[(n >> 12) & 63];
    to[2] = kDigits[(n >> 6) & 63];
    to[3] = kDigits[n & 63];
  }
  if (i < size) {  // one or two bytes left: "=" pads the rest
    const unsigned n = (unsigned{data[i]} << 16) | (i + 1 < size ? unsigned{data[i + 1]} << 8 : 0);
    to[0] = kDigits[(n >> 18) & 63];
    to[1] = kDigits[(n >> 12) & 63];
    if (i + 1 < size) to[2] = kDigits[(n >> 6) & 63];
  }
  return out;
}

}  // namespace

std::string KittyEncoder::Encode(const Framebuffer& fb, const uint32_t rgb[16], int scale, int x,
                                 int y, int width, int height) {
  return Picture(fb, rgb, scale, x, y, width, height, "");
}

std::string KittyEncoder::EncodeOverCells(const Framebuffer& fb, const uint32_t rgb[16], int x,
                                          int y, int width, int height, int columns, int rows) {
  if (columns <= 0 || rows <= 0) return {};
  char placement[32];
  std::snprintf(placement, sizeof placement, ",c=%d,r=%d", columns, rows);
  return Picture(fb, rgb, 1, x, y, width, height, placement);
}

std::string KittyEncoder::Picture(const Framebuffer& fb, const uint32_t rgb[16], int scale, int x,
                                  int y, int width, int height, const char* placement) {
  if (width <= 0 || height <= 0 || scale <= 0) return {};
  // The colour indexes, a PNG with the 16 colours as its palette (four bits a pixel).
  indexes_.resize(static_cast<std::size_t>(width) * height);
  const int fw = fb.Width();
  const uint8_t* src = fb.Pixels().data();
  png_byte* dst = indexes_.data();
  for (int row = 0; row < height; ++row) {
    const uint8_t* line = src + static_cast<std::size_t>((y + row) / scale) * fw;
    if (scale == 1) {
      for (int col = 0; col < width; ++col) *dst++ = line[x + col] & 15;
    } else {
      for (int col = 0; col < width; ++col) *dst++ = line[(x + col) / scale] & 15;
    }
  }
  png_byte colours[16 * 3];
  for (int i = 0; i < 16; ++i) {
    colours[3 * i] = static_cast<png_byte>(rgb[i] >> 16);
    colours[3 * i + 1] = static_cast<png_byte>(rgb[i] >> 8);
    colours[3 * i + 2] = static_cast<png_byte>(rgb[i]);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  // Compressed once, into room for the largest PNG libpng can make of it.
  packed_.resize(PNG_IMAGE_PNG_SIZE_MAX(image));
  png_alloc_size_t size = packed_.size();
  if (!png_image_write_to_memory(&image, packed_.data(), &size, 0, indexes_.data(), width,
                                 colours))
    return {};
  const std::string payload = Base64(packed_.data(), size);
  const uint32_t id = nextId_;
  nextId_ = nextId_ >= kLastId ? 1 : nextId_ + 1;
  ++pictures_;
  // q=2: the terminal answers nothing (its answers would reach the map as keys); C=1: the
  // cursor stays; z: above every picture sent before; c and r: the cells it is shown over.
  std::string out;
  out.reserve(payload.size() + payload.size() / kChunk * 12 + 96);
  char head[160];
  for (std::size_t at = 0; at < payload.size() || at == 0; at += kChunk) {
    const bool more = at + kChunk < payload.size();
    if (at == 0)
      std::snprintf(head, sizeof head, "\x1b_Ga=T,f=100,i=%u,z=%u%s,C=1,q=2,m=%d;", id, id,
                    placement, more ? 1 : 0);
    else
      std::snprintf(head, sizeof head, "\x1b_Gm=%d;", more ? 1 : 0);
    out += head;
    out.append(payload, at, kChunk);
    out += "\x1b\\";
  }
  return out;
}

std::string KittyEncoder::DeleteAll() {
  pictures_ = 0;
  return "\x1b_Ga=d,d=A,q=2\x1b\\";
}

}  // namespace bgiplat
