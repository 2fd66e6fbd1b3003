// The module's composite operations: limits, the start of the mouse with its event handler,
// and waiting for an event.
#include <cstdio>

#include "conio.h"
#include "graphics.h"
#include "mouse.h"
#include "mousedriver.h"

resetRec theMouse;
swapRec OldTask;
eventRec theEvents;

namespace {
// The driver's bits 2, 4 and 6: the left, the right and the middle button released.
constexpr unsigned kButtonEvents = 0x54;
}

void MouseEventHandler(unsigned flag, unsigned button, unsigned col, unsigned row) {
  theEvents.flag = static_cast<int16_t>(flag);
  theEvents.button = static_cast<int16_t>(button);
  theEvents.col = static_cast<int16_t>(col);
  theEvents.row = static_cast<int16_t>(row);
}

void mView(int Left, int Top, int Right, int Bottom) {
  mColRange(Left, Right);
  mRowRange(Top, Bottom);
}

namespace {

// A text line where the player looks: on the graphics screen when graphics are shown (as DOS
// wrote it there, in the 8 x 8 font at the top), else on the terminal.
void TextLine(const char* text) {
  if (getgraphscreen() != GRAPH_HEADLESS) {
    const int color = getcolor();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(LIGHTGRAY);
    outtextxy(0, 0, text);
    setcolor(color);
    return;
  }
  std::printf("%s\n", text);
  std::fflush(stdout);
}

}  // namespace

eventRec* Mouseinit(int Swap) {
  theMouse = *mReset();
  if (theMouse.exists == 0) {
    TextLine("Mouse not active.  Press any key to continue.");
    getch();  // from the graphics window or the terminal
    return nullptr;
  }
  if (Swap != 0)
    OldTask = *mSwapTask(kButtonEvents, TaskSegment(&MouseEventHandler),
                         TaskOffset(&MouseEventHandler));
  mShow();
  return &theEvents;
}

void mSwap() {
  swapRec previous = *mSwapTask(static_cast<uint16_t>(OldTask.Mask), OldTask.Segment,
                                OldTask.Offset);
  OldTask = previous;
}

eventRec* mWait(int clear_flag) {
  if (clear_flag != 0) theEvents.flag = 0;
  while (theEvents.flag == 0) mouseplat::MouseIdle();
  return &theEvents;
}

eventRec* mWait() { return mWait(0); }

eventRec* mHit() {
  mouseplat::MouseIdle();
  return theEvents.flag != 0 ? &theEvents : nullptr;
}
