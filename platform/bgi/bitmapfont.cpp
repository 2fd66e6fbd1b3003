/*
 * Reads the gzipped console font into one static table of 2048 bytes, eight per character;
 * LoadBitmapFont has to succeed before BitmapGlyph returns real glyphs.
 */
#include "bitmapfont.h"

#include <zlib.h>

#include <array>

namespace bgiplat {
namespace {

constexpr const char* kFontFile = "/usr/share/consolefonts/cp850-8x8.psf.gz";

struct BitmapFont {
  bool loaded = false;
  std::array<uint8_t, 256 * 8> rows{};
};

BitmapFont& TheFont() {
  static BitmapFont font;
  return font;
}

// A PSF1 file: magic 36 04, a mode byte, the bytes per glyph (8 here), then the glyphs.
bool ReadPsf(BitmapFont* font) {
  gzFile in = gzopen(kFontFile, "rb");
  if (!in) return false;
  unsigned char header[4];
  // The order matters: the header is checked first, and the glyphs follow it directly in the
  // stream.
  bool ok = gzread(in, header, 4) == 4 && header[0] == 0x36 && header[1] == 0x04 &&
            header[3] == 8 &&
            gzread(in, font->rows.data(), static_cast<unsigned>(font->rows.size())) ==
                static_cast<int>(font->rows.size());
  gzclose(in);
  return ok;
}

}  // namespace

bool LoadBitmapFont() {
  BitmapFont& font = TheFont();
  // A failure is not remembered, so the next call tries the file again.
  if (!font.loaded) font.loaded = ReadPsf(&font);
  return font.loaded;
}

// 'A' (65) starts at row byte 520.
const uint8_t* BitmapGlyph(unsigned char c) { return &TheFont().rows[c * 8u]; }

}  // namespace bgiplat
