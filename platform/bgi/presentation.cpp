/*
 * Picks a window or the terminal when graphics start, then passes resizing and closing on. The
 * choice is not stored: ResizeScreen asks whether a terminal picture is showing, and CloseScreen
 * closes both kinds. The size a terminal would need is kept here for later questions.
 */
#include "presentation.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "display.h"
#include "graphics.h"
#include "sixeldisplay.h"

namespace bgiplat {
namespace {

int neededColumns = 0, neededRows = 0;

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

int OpenScreen(const Environment& env, int width, int height) {
  const bool terminalOnly = env.sixelOnly || env.kittyOnly;
  if (!terminalOnly && (env.windowOnly || Set("DISPLAY") || Set("WAYLAND_DISPLAY"))) {
    std::string problem;
    // Only a window the player sees opens (not SDL's offscreen or dummy drivers).
    if (OpenDisplay(width, height, &problem)) return grOk;
    // Unless a window was demanded, a failed one falls through to the terminal and its reason is
    // dropped.
    if (env.windowOnly) return grNotDetected;
  }
  const PictureKind wanted = env.kittyOnly   ? PictureKind::Kitty
                            : env.sixelOnly ? PictureKind::Sixel
                                            : PictureKind::Any;
  switch (OpenSixel(wanted, width, height, &neededColumns, &neededRows)) {
    case SixelStart::Shown: return grOk;
    case SixelStart::TooSmall: return grTerminalTooSmall;
    case SixelStart::NoSixel: break;
  }
  return grNotDetected;
}

void ResizeScreen(int width, int height) {
  if (SixelShowing()) ResizeSixel(width, height);
  else ResizeDisplay(width, height);
}

void CloseScreen() {
  CloseSixel();
  CloseDisplay();
}

// Lets a later check, such as setpointergrain, replace the size that NeededTerminal reports.
void NoteNeededTerminal(int columns, int rows) {
  neededColumns = columns;
  neededRows = rows;
}

void NeededTerminal(int* columns, int* rows) {
  *columns = neededColumns;
  *rows = neededRows;
}

}  // namespace bgiplat
