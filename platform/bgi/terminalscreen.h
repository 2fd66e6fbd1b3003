// The terminal's screen: the frame in the terminal itself, for a player without a window (over
// SSH, say), through the picture protocol the terminal's answers chose (sixel, or kitty's
// graphics protocol). The map run takes the whole terminal: the frame is shown at its top left,
// a whole factor larger where the terminal has room, and only what changed is sent again; a
// resize fits it again (or says how large the terminal must be). Keys and the terminal's mouse
// reports (in pixels where it has them) come back through here while it shows.
#pragma once

#include "screen.h"

namespace bgiplat {

enum class PictureKind {
  Any,    // sixel, else kitty's protocol where the terminal answers its query
  Sixel,
  Kitty,
};

enum class TerminalStart {
  Shown,       // the terminal shows the frame
  NoPictures,  // not a terminal, or one that shows neither kind of picture (or says too little)
  TooSmall,    // a terminal with too little room for the frame
};

// Asks the terminal (briefly; the keys typed meanwhile are kept) and takes it over: its screen,
// or nullptr with the reason in *start; after TooSmall, the columns and rows it would need.
Screen* OpenTerminal(PictureKind wanted, int width, int height, TerminalStart* start,
                     int* neededColumns, int* neededRows);

}  // namespace bgiplat
