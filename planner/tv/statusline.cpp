/*
 * Paints the status line from StatusItems in place of the library's own drawing. A tilde switches
 * between the normal and the key colour and takes up no cell, so column counts printed characters
 * only.
 */
#include "statusline.h"

#include <cstring>

const char* const StatusItems[3] = {" ~F1~ Help ", "~F10~ Menu ", "~Esc~ Close  "};

TStatusLine::TStatusLine(finalcut::FWidget* parent) : finalcut::FStatusBar(parent) {}

void TStatusLine::draw() {
  const auto& theme = getColorTheme();
  const auto normal = theme->statusbar_fg;
  const auto key = theme->statusbar_hotkey_fg;
  const auto back = theme->statusbar_bg;
  print() << finalcut::FPoint{1, 1};
  std::size_t column = 0;
  for (const char* item : StatusItems) {
    // Starts afresh for each item, so an unpaired tilde cannot colour the next one.
    bool highlighted = false;
    for (const char* p = item; *p; ++p) {
      if (*p == '~') {
        highlighted = !highlighted;
        continue;
      }
      setColor(highlighted ? key : normal, back);
      print(static_cast<wchar_t>(*p));
      ++column;
    }
  }
  setColor(normal, back);
  // Blanks the rest of the row: the items fill 29 cells, which leaves 51 at a width of 80.
  for (; column < getWidth(); ++column) print(L' ');
}

// The library highlights keys under the mouse in its own layout; the planner's stays put.
void TStatusLine::onMouseMove(finalcut::FMouseEvent*) {}
