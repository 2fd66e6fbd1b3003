// How a frame fits the terminal: the whole factor it is shown at, the cell it is placed by,
// and, when it does not fit, the text size the terminal would need. The picture starts at the
// top left cell; one text row stays free below it, so the line after the picture never scrolls
// the screen.
#pragma once

#include "terminalquery.h"
#include "terminalreplies.h"

namespace bgiplat {

struct SixelFit {
  bool known = false;   // the terminal told enough to place a picture
  int scale = 0;        // 0: the frame does not fit
  int cellWidth = 0, cellHeight = 0;
  int neededColumns = 0, neededRows = 0;  // for the frame at its own size
};

SixelFit FitFrame(const TerminalAnswers& answers, const WindowSize& window, int frameWidth,
                  int frameHeight);

}  // namespace bgiplat
