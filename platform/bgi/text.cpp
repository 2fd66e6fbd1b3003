// Text: the 8x8 bitmap font at whole sizes and the small stroked font at any size, written
// horizontally at a point by the justification. The text's box is textwidth x textheight; a
// justification puts the box's left, centre or right column and its top, centre or bottom
// row on the point. The stroked font stands on its baseline, the box's bottom row, with its
// descenders below it.
#include <cmath>
#include <cstring>

#include "bitmapfont.h"
#include "graphics.h"
#include "graphstate.h"
#include "raster.h"
#include "strokefont.h"

using bgiplat::State;

namespace {

constexpr int kStrokeHeight = 8;  // pixels from baseline to capital top at size 1:1

int BitmapScale() { return State().charSize < 1 ? 1 : State().charSize; }

// Pixels per font unit across, and the box height, of the stroked font in its current size.
double StrokeScaleX() {
  const bgiplat::GraphState& g = State();
  double factor = g.charSize == USER_CHAR_SIZE ? double(g.multX) / g.divX : g.charSize / 4.0;
  return factor * (kStrokeHeight - 1) / bgiplat::kStrokeCapHeight;
}

int StrokeHeight() {
  const bgiplat::GraphState& g = State();
  double factor = g.charSize == USER_CHAR_SIZE ? double(g.multY) / g.divY : g.charSize / 4.0;
  int h = static_cast<int>(std::lround(kStrokeHeight * factor));
  return h < 1 ? 1 : h;
}

// A character's advance in pixels; a text's width is the sum of its characters' advances, so
// text written in pieces lines up with the same text written at once.
int StrokeAdvance(unsigned char c, double kx) {
  const bgiplat::StrokeGlyph* g = bgiplat::SmallFontGlyph(c);
  return g ? static_cast<int>(std::lround(g->width * kx)) : 0;
}

void DrawBitmapText(int left, int top, const char* text, int color) {
  const int s = BitmapScale();
  for (int i = 0; text[i]; ++i) {
    const uint8_t* rows = bgiplat::BitmapGlyph(static_cast<unsigned char>(text[i]));
    const int cellX = left + i * 8 * s;
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        if (!(rows[r] & (0x80 >> c))) continue;
        for (int dy = 0; dy < s; ++dy)
          for (int dx = 0; dx < s; ++dx) bgiplat::Plot(cellX + c * s + dx, top + r * s + dy, color);
      }
    }
  }
}

void DrawStrokeText(int left, int top, const char* text, int color) {
  const double kx = StrokeScaleX();
  const int h = StrokeHeight();
  const double ky = double(h - 1) / bgiplat::kStrokeCapHeight;
  const int baseline = top + h - 1;
  int pen = left;
  for (int i = 0; text[i]; ++i) {
    const auto* glyph = bgiplat::SmallFontGlyph(static_cast<unsigned char>(text[i]));
    if (!glyph) return;
    for (const auto& path : glyph->paths) {
      for (std::size_t v = 0; v + 1 < path.size(); ++v) {
        auto px = [&](const bgiplat::StrokeGlyph::Point& p) {
          return pen + static_cast<int>(std::lround(p.x * kx));
        };
        auto py = [&](const bgiplat::StrokeGlyph::Point& p) {
          return baseline - static_cast<int>(std::lround(p.y * ky));
        };
        bgiplat::BresenhamLine(px(path[v]), py(path[v]), px(path[v + 1]), py(path[v + 1]),
                               [&](int x, int y, int) { bgiplat::Plot(x, y, color); });
      }
    }
    pen += StrokeAdvance(static_cast<unsigned char>(text[i]), kx);
  }
}

void DrawText(int x, int y, const char* text) {
  bgiplat::GraphState& g = State();
  const int w = textwidth(text), h = textheight(text);
  int left = x, top = y;
  if (g.hJust == CENTER_TEXT) left = x - w / 2;
  if (g.hJust == RIGHT_TEXT) left = x - w + 1;
  if (g.vJust == CENTER_TEXT) top = y - h / 2;
  if (g.vJust == BOTTOM_TEXT) top = y - h + 1;
  if (g.font == SMALL_FONT) DrawStrokeText(left, top, text, g.color);
  else DrawBitmapText(left, top, text, g.color);
  g.fb.Touch();
}

}  // namespace

void settextstyle(int font, int direction, int charsize) {
  bgiplat::GraphState& g = State();
  if (font < DEFAULT_FONT || font > 10) return bgiplat::Fail(grInvalidFontNum);
  if (direction != HORIZ_DIR) return bgiplat::Fail(grError);
  if (charsize < 0 || charsize > 10) return bgiplat::Fail(grError);
  if (font != DEFAULT_FONT && (font != SMALL_FONT || !bgiplat::SmallFontThere()))
    return bgiplat::Fail(grFontNotFound);  // only these two are linked in
  g.font = font;
  g.direction = direction;
  g.charSize = charsize;
}

void setusercharsize(int multx, int divx, int multy, int divy) {
  if (multx <= 0 || divx <= 0 || multy <= 0 || divy <= 0) return bgiplat::Fail(grError);
  bgiplat::GraphState& g = State();
  g.multX = multx;
  g.divX = divx;
  g.multY = multy;
  g.divY = divy;
}

void settextjustify(int horiz, int vert) {
  if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT)
    return bgiplat::Fail(grError);
  State().hJust = horiz;
  State().vJust = vert;
}

int textheight(const char*) {
  if (State().font == SMALL_FONT) return StrokeHeight();
  return 8 * BitmapScale();
}

int textwidth(const char* textstring) {
  const std::size_t n = std::strlen(textstring);
  if (State().font == SMALL_FONT) {
    const double kx = StrokeScaleX();
    int width = 0;
    for (std::size_t i = 0; i < n; ++i)
      width += StrokeAdvance(static_cast<unsigned char>(textstring[i]), kx);
    return width;
  }
  return static_cast<int>(n) * 8 * BitmapScale();
}

void outtext(const char* textstring) {
  bgiplat::GraphState& g = State();
  DrawText(g.cpx, g.cpy, textstring);
  if (g.hJust == LEFT_TEXT) g.cpx += textwidth(textstring);
}

void outtextxy(int x, int y, const char* textstring) { DrawText(x, y, textstring); }
