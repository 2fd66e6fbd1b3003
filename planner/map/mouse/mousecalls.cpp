// The driver functions of interrupt 33h: each loads the function number into AX and its
// inputs into the registers, calls the driver and reads its result record out of them.
#include "mouse.h"
#include "mousedriver.h"

namespace {

// Each query fills one static record and returns its address, so the pointer stays valid but the
// next call of the same function overwrites what it points to. Copy the record to keep it, as
// Mouseinit does with the reset result.
resetRec resetResult;
locRec posResult, pressResult, releaseResult;
moveRec motionResult;
swapRec swapResult;
mInfo infoResult;

// Registers a caller leaves out go in as 0, and the registers as the driver left them come back by
// value.
MouseRegs Call(uint16_t function, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
               uint16_t es = 0) {
  MouseRegs r;
  r.ax = function;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  r.es = es;
  MouseInterrupt(r);
  return r;
}

// Reads a register as a signed 16-bit number, so 0xFFFF becomes -1.
int16_t Signed(uint16_t v) { return static_cast<int16_t>(v); }

// BX carries the button number in and the count of presses or releases out, with CX and DX the
// position of the last one. The driver clears that count when it is read, which is how MapRunStart
// drops early clicks.
locRec* ButtonQuery(uint16_t function, int button, locRec* rec) {
  MouseRegs r = Call(function, static_cast<uint16_t>(button));
  *rec = {Signed(r.ax), Signed(r.bx), Signed(r.cx), Signed(r.dx)};
  return rec;
}

}  // namespace

resetRec* mReset() {
  MouseRegs r = Call(0);
  resetResult = {Signed(r.ax), Signed(r.bx)};
  return &resetResult;
}

void mShow() { Call(1); }
void mHide() { Call(2); }

locRec* mPos() {
  MouseRegs r = Call(3);
  // Function 3 returns the button state in BX and has no count, so the second field is set to 0.
  posResult = {Signed(r.bx), 0, Signed(r.cx), Signed(r.dx)};
  return &posResult;
}

void mMove(int newCol, int newRow) {
  Call(4, 0, static_cast<uint16_t>(newCol), static_cast<uint16_t>(newRow));
}

locRec* mPressed(int button) { return ButtonQuery(5, button, &pressResult); }
locRec* mReleased(int button) { return ButtonQuery(6, button, &releaseResult); }

void mColRange(int hmin, int hmax) {
  Call(7, 0, static_cast<uint16_t>(hmin), static_cast<uint16_t>(hmax));
}

void mRowRange(int vmin, int vmax) {
  Call(8, 0, static_cast<uint16_t>(vmin), static_cast<uint16_t>(vmax));
}

void mGraphCursor(int hHot, int vHot, unsigned maskSeg, unsigned maskOfs) {
  // The driver takes the mask address as ES:DX, so the offset is passed before the segment, the
  // reverse of the parameter order.
  Call(9, static_cast<uint16_t>(hHot), static_cast<uint16_t>(vHot),
       static_cast<uint16_t>(maskOfs), static_cast<uint16_t>(maskSeg));
}

void mTextCursor(int curstype, int arg1, int arg2) {
  Call(10, static_cast<uint16_t>(curstype), static_cast<uint16_t>(arg1),
       static_cast<uint16_t>(arg2));
}

moveRec* mMotion() {
  MouseRegs r = Call(11);
  // The driver zeroes its motion counters on each read, so these are the distances since the
  // previous call.
  motionResult = {Signed(r.cx), Signed(r.dx)};
  return &motionResult;
}

void mInstTask(unsigned mask, unsigned taskSeg, unsigned taskOfs) {
  Call(12, 0, static_cast<uint16_t>(mask), static_cast<uint16_t>(taskOfs),
       static_cast<uint16_t>(taskSeg));
}

void mLpenOn() { Call(13); }
void mLpenOff() { Call(14); }

void mRatio(int horiz, int vert) {
  Call(15, 0, static_cast<uint16_t>(horiz), static_cast<uint16_t>(vert));
}

swapRec* mSwapTask(unsigned mask, unsigned taskSeg, unsigned taskOfs) {
  MouseRegs r = Call(20, 0, static_cast<uint16_t>(mask), static_cast<uint16_t>(taskOfs),
                     static_cast<uint16_t>(taskSeg));
  // The handler that was installed before comes back as its mask in CX and its address in ES:DX;
  // mSwap passes these three back in to reinstall it.
  swapResult = {Signed(r.cx), r.es, r.dx};
  return &swapResult;
}

int mStateSize() { return Signed(Call(21).bx); }

void mSaveState(unsigned taskSeg, unsigned taskOfs) {
  Call(22, 0, 0, static_cast<uint16_t>(taskOfs), static_cast<uint16_t>(taskSeg));
}

void mRestoreState(unsigned taskSeg, unsigned taskOfs) {
  Call(23, 0, 0, static_cast<uint16_t>(taskOfs), static_cast<uint16_t>(taskSeg));
}

void mSoftReset() { Call(33); }

mInfo* mInformation() {
  MouseRegs r = Call(36);
  // Two values are packed in each register, one per byte: a BX of 0x0814 is split into 8 and 20.
  infoResult = {static_cast<int16_t>(r.cx >> 8), static_cast<int16_t>(r.bx >> 8),
                static_cast<int16_t>(r.bx & 0xFF), static_cast<int16_t>(r.cx & 0xFF)};
  return &infoResult;
}
