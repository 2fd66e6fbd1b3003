// The mouse driver interface of the map, one operation per driver function, and the start of
// graphics. Each query returns a record of this module, overwritten by the next call of the
// same query.
#pragma once

#include <cstdint>

struct resetRec {
  int16_t exists;  // nonzero when a driver and a mouse are present
  int16_t nButtons;
};

struct locRec {
  int16_t buttonStatus;  // bit 0 left, bit 1 right, bit 2 middle button down
  int16_t opCount;       // presses or releases since the last such query
  int16_t column, row;
};

struct moveRec {
  int16_t hCount, vCount;  // mickeys since the last motion query
};

struct swapRec {
  int16_t Mask;
  uint16_t Segment, Offset;  // far address of an event handler
};

struct mInfo {
  int16_t Type;  // 1 bus, 2 serial, 3 InPort, 4 PS/2, 5 HP
  int16_t MajorVers, MinorVers;
  int16_t Irq;
};

struct eventRec {
  int16_t flag;  // the driver's event bits
  int16_t button;
  int16_t col, row;
};

// The driver functions.
resetRec* mReset();
void mShow();
void mHide();
locRec* mPos();
void mMove(int newCol, int newRow);
locRec* mPressed(int button);   // 0 left, 1 right, 2 middle
locRec* mReleased(int button);
void mColRange(int hmin, int hmax);
void mRowRange(int vmin, int vmax);
void mGraphCursor(int hHot, int vHot, unsigned maskSeg, unsigned maskOfs);
void mTextCursor(int curstype, int arg1, int arg2);
moveRec* mMotion();
void mInstTask(unsigned mask, unsigned taskSeg, unsigned taskOfs);
void mLpenOn();
void mLpenOff();
void mRatio(int horiz, int vert);  // mickeys per 8 pixels
swapRec* mSwapTask(unsigned mask, unsigned taskSeg, unsigned taskOfs);
int mStateSize();
void mSaveState(unsigned taskSeg, unsigned taskOfs);
void mRestoreState(unsigned taskSeg, unsigned taskOfs);
void mSoftReset();
mInfo* mInformation();

// Composite operations.
void mView(int Left, int Top, int Right, int Bottom);
eventRec* Mouseinit(int Swap);
void mSwap();
eventRec* mWait();
eventRec* mWait(int clear_flag);
eventRec* mHit();

// The module's state.
extern resetRec theMouse;  // the reset record of the last start
extern swapRec OldTask;    // the handler that the module's event handler replaced
extern eventRec theEvents;
// The event handler that Mouseinit installs: stores the event in theEvents.
void MouseEventHandler(unsigned flag, unsigned button, unsigned col, unsigned row);

// Graphics start: detection, the 640 x 350 mode when EGAModeOn is set; 1 when graphics runs,
// else 0 after the library's message and a key.
int Graphinit();
extern int graph_driver, graph_mode, errcode;
