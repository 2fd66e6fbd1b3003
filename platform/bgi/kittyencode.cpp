#include "kittyencode.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

namespace bgiplat {
namespace {

// Image numbers above this start again at 1 (the terminal's pictures are deleted by then).
constexpr uint32_t kLastId = 0xFFFFFF;

std::string Base64(const unsigned char* data, std::size_t size) {
  static const char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  for (std::size_t i = 0; i < size; i += 3) {
    const unsigned a = data[i], b = i + 1 < size ? data[i + 1] : 0,
                   c = i + 2 < size ? data[i + 2] : 0;
    const unsigned n = (a << 16) | (b << 8) | c;
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < size ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < size ? kDigits[n & 63] : '=';
  }
  return out;
}

}  // namespace

std::string KittyEncoder::Encode(const Framebuffer& fb, const uint32_t rgb[16], int scale, int x,
                                 int y, int width, int height) {
  if (width <= 0 || height <= 0 || scale <= 0) return {};
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
  const int fw = fb.Width();
  const uint8_t* src = fb.Pixels().data();
  unsigned char* dst = pixels.data();
  for (int row = 0; row < height; ++row) {
    const uint8_t* line = src + static_cast<std::size_t>((y + row) / scale) * fw;
    for (int col = 0; col < width; ++col) {
      const uint32_t c = rgb[line[(x + col) / scale] & 15];
      *dst++ = static_cast<unsigned char>(c >> 16);
      *dst++ = static_cast<unsigned char>(c >> 8);
      *dst++ = static_cast<unsigned char>(c);
    }
  }
  uLongf packedSize = compressBound(pixels.size());
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, pixels.data(), pixels.size(), Z_BEST_SPEED) != Z_OK)
    return {};
  const std::string payload = Base64(packed.data(), packedSize);
  const uint32_t id = nextId_;
  nextId_ = nextId_ >= kLastId ? 1 : nextId_ + 1;
  ++pictures_;
  // q=2: the terminal answers nothing (its answers would reach the map as keys); C=1: the
  // cursor stays; z: above every picture sent before.
  std::string out;
  char head[160];
  for (std::size_t at = 0; at < payload.size() || at == 0; at += kChunk) {
    const bool more = at + kChunk < payload.size();
    if (at == 0)
      std::snprintf(head, sizeof head, "\x1b_Ga=T,f=24,o=z,s=%d,v=%d,i=%u,z=%u,C=1,q=2,m=%d;",
                    width, height, id, id, more ? 1 : 0);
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
