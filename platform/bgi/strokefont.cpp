/*
 * Copies the glyphs of a Hershey font into a static table the first time either lookup is called,
 * and answers from that table afterwards. Both lookups go through the same loader, so the order in
 * which they are called does not matter.
 */
#include "strokefont.h"

#include <array>
#include <memory>

extern "C" {
#include <hersheyfont.h>
}

namespace bgiplat {
namespace {

struct StrokeFont {
  bool tried = false;
  bool there = false;
  std::array<StrokeGlyph, 256> glyphs;
};

StrokeFont& TheFont() {
  static StrokeFont font;
  if (font.tried) return font;
  // Set before the load, so a failed load is not tried again and later calls find there still
  // false.
  font.tried = true;
  hershey_font* hf = hershey_font_load("futural");
  if (!hf) return font;
  for (int c = 0; c < 256; ++c) {
    hershey_glyph* hg = hershey_font_glyph(hf, static_cast<unsigned char>(c));
    StrokeGlyph& glyph = font.glyphs[c];
    glyph.width = hg->width;
    for (hershey_path* hp = hg->paths; hp; hp = hp->next) {
      std::vector<StrokeGlyph::Point> path;
      for (int i = 0; i < hp->nverts; ++i) path.push_back({hp->verts[i].x, hp->verts[i].y});
      glyph.paths.push_back(std::move(path));
    }
  }
  // Widths and points were copied above, so the table outlives the library's font.
  hershey_font_free(hf);
  font.there = true;
  return font;
}

}  // namespace

const StrokeGlyph* SmallFontGlyph(unsigned char c) {
  StrokeFont& font = TheFont();
  return font.there ? &font.glyphs[c] : nullptr;
}

bool SmallFontThere() { return TheFont().there; }

}  // namespace bgiplat
