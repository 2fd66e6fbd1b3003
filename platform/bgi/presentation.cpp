/*
 * Picks one screen for the frame and makes it the current one, which later resize and close calls
 * reach through CurrentScreen. A window is tried first where a display is named, then the
 * terminal, unless env limits the choice. The text size a too small terminal would need stays in
 * two file variables until the caller asks for it.
 */
#include "presentation.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "display.h"
#include "graphics.h"
#include "screen.h"
#include "terminalscreen.h"

namespace bgiplat {
namespace {

int neededColumns = 0, neededRows = 0;

bool Set(const char* name) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as unset.
  return value && *value;
}

}  // namespace

int OpenScreen(const Environment& env, int width, int height) {
  if (Screen* open = CurrentScreen()) {
    open->Resize(width, height);
    return grOk;
  }
  const bool terminalOnly = env.sixelOnly || env.kittyOnly;
  if (!terminalOnly && (env.windowOnly || Set("DISPLAY") || Set("WAYLAND_DISPLAY"))) {
    std::string problem;
    // Only a window the player sees opens (not SDL's offscreen or dummy drivers).
    if (Screen* window = OpenWindow(width, height, &problem)) {
      SetCurrentScreen(window);
      return grOk;
    }
    // With only a window allowed, a failed one must not fall through to the terminal.
    if (env.windowOnly) return grNotDetected;
  }
  const PictureKind wanted = env.kittyOnly   ? PictureKind::Kitty
                            : env.sixelOnly ? PictureKind::Sixel
                                            : PictureKind::Any;
  TerminalStart start;
  Screen* terminal = OpenTerminal(wanted, width, height, &start, &neededColumns, &neededRows);
  SetCurrentScreen(terminal);
  if (terminal) return grOk;
  return start == TerminalStart::TooSmall ? grTerminalTooSmall : grNotDetected;
}

void ResizeScreen(int width, int height) {
  if (Screen* open = CurrentScreen()) open->Resize(width, height);
}

void CloseScreen() {
  Screen* open = CurrentScreen();
  // Cleared before Close runs, so a poll made meanwhile finds no current screen.
  SetCurrentScreen(nullptr);
  if (open) open->Close();
}

void NoteNeededTerminal(int columns, int rows) {
  neededColumns = columns;
  neededRows = rows;
}

void NeededTerminal(int* columns, int* rows) {
  *columns = neededColumns;
  *rows = neededRows;
}

}  // namespace bgiplat
