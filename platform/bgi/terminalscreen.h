// The picture in the terminal itself, as sixel images or kitty's graphics protocol, for a player
// without a window (over SSH, say). The map run takes the whole terminal: the frame is shown at
// its top left, a whole factor larger where the terminal has room, and only what changed is
// sent again; a resize fits it again (or says how large the terminal must be). Keys and the
// terminal's mouse reports (in pixels where it has them) come back through here while it
// shows.
#pragma once

namespace bgiplat {

enum class PictureKind {
  Any,    // sixel, else kitty's protocol where the terminal answers its query
  Sixel,
  Kitty,
};

enum class SixelStart {
  Shown,     // the terminal shows the frame
  NoSixel,   // not a terminal, or one that shows neither kind of picture (or says too little)
  TooSmall,  // a sixel terminal with too little room for the frame
};

// Asks the terminal (briefly; the keys typed meanwhile are kept) and takes it over. After
// TooSmall, the columns and rows it would need.
SixelStart OpenSixel(PictureKind wanted, int width, int height, int* neededColumns,
                     int* neededRows);
// A new frame size (the terminal is cleared and the frame shown whole).
void ResizeSixel(int width, int height);
// Clears the terminal and hands it back as it was.
void CloseSixel();
bool SixelShowing();
// The smallest thing the pointer must pick, in frame pixels. A terminal that reports the mouse
// by cell shows the frame large enough that a cell is no larger (from now on, after resizes
// too); false, with the size it would need, when it has not the room.
bool SixelPointerGrain(int width, int height, int* neededColumns, int* neededRows);
// Sixel or Kitty, while it shows.
PictureKind SixelKind();

// Poll and WaitForEvent of the display while the terminal shows the frame.
void SixelPoll();
void SixelWait(unsigned ms);

}  // namespace bgiplat
