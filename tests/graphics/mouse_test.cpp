// The map's mouse module on the interrupt 33h driver, fed in headless mode.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "farbuffer.h"
#include "headless.h"
#include "mapsupport.h"
#include "mouse.h"
#include "mousedriver.h"

namespace {

class Mouse : public zdtest::HeadlessGraphics {
 protected:
  void SetUp() override {
    HeadlessGraphics::SetUp();
    unsetenv("ZDH_MOUSE");
    ASSERT_NE(mReset()->exists, 0);
    theEvents = {};
  }
  void TearDown() override {
    mReset();  // no handler stays installed for the next test
    HeadlessGraphics::TearDown();
  }
};

TEST_F(Mouse, ResetReportsTwoButtonsAndPutsThePointerInTheMiddle) {
  resetRec* r = mReset();
  EXPECT_NE(r->exists, 0);
  EXPECT_EQ(r->nButtons, 2);
  locRec* at = mPos();
  EXPECT_EQ(at->column, 320);
  EXPECT_EQ(at->row, 240);
  EXPECT_EQ(at->buttonStatus, 0);
}

TEST_F(Mouse, ReleasedWithoutAReleaseCountsNoneAndKeepsTheLastReleasePosition) {
  mouseplat::FeedClick(100, 50, 0);
  locRec* r = mReleased(0);
  EXPECT_EQ(r->opCount, 1);
  EXPECT_EQ(r->column, 100);
  EXPECT_EQ(r->row, 50);
  mouseplat::FeedMove(200, 60);
  r = mReleased(0);
  EXPECT_EQ(r->opCount, 0);
  EXPECT_EQ(r->column, 100);
  EXPECT_EQ(r->row, 50);
  EXPECT_EQ(mReleased(1)->opCount, 0);  // the other button has a count of its own
}

TEST_F(Mouse, PressesAndReleasesAreCountedWithTheLastPosition) {
  mouseplat::FeedClick(10, 20, 1);
  mouseplat::FeedClick(30, 40, 1);
  mouseplat::FeedMove(50, 60);
  mouseplat::FeedButton(1, true);
  locRec* p = mPressed(1);
  EXPECT_EQ(p->opCount, 3);
  EXPECT_EQ(p->column, 50);
  EXPECT_EQ(p->row, 60);
  EXPECT_EQ(p->buttonStatus, 2);  // the right button is still down
  locRec* r = mReleased(1);
  EXPECT_EQ(r->opCount, 2);
  EXPECT_EQ(r->column, 30);
  EXPECT_EQ(mPos()->buttonStatus, 2);
  mouseplat::FeedButton(1, false);
  EXPECT_EQ(mPos()->buttonStatus, 0);
  EXPECT_EQ(mPressed(1)->opCount, 0);
  EXPECT_EQ(mPressed(2)->opCount, 0);  // no middle button
}

TEST_F(Mouse, InformationNamesAPs2MouseOnIrq12) {
  mInfo* info = mInformation();
  EXPECT_EQ(info->Type, 4);
  EXPECT_EQ(info->Irq, 12);
  EXPECT_EQ(info->MajorVers, 7);
  EXPECT_EQ(info->MinorVers, 0);
}

TEST_F(Mouse, ViewLimitsThePointerInBothDirections) {
  struct {
    int left, top, right, bottom;
    int toX, toY, atX, atY;
  } cases[] = {
      {0, 0, 639, 479, -50, -50, 0, 0},         {0, 0, 639, 479, 5000, 5000, 639, 479},
      {10, 20, 300, 200, 0, 0, 10, 20},         {10, 20, 300, 200, 639, 479, 300, 200},
      {10, 20, 300, 200, 100, 100, 100, 100},   {300, 200, 10, 20, 0, 479, 10, 200},
  };
  for (const auto& c : cases) {
    mView(c.left, c.top, c.right, c.bottom);
    mouseplat::FeedMove(c.toX, c.toY);
    locRec* at = mPos();
    EXPECT_EQ(at->column, c.atX) << c.left << "," << c.top << " to " << c.toX << "," << c.toY;
    EXPECT_EQ(at->row, c.atY) << c.left << "," << c.top << " to " << c.toX << "," << c.toY;
  }
  // Moving the pointer keeps to the limits as well, and a new limit pulls it in.
  mView(0, 0, 639, 479);
  mMove(700, -3);
  EXPECT_EQ(mPos()->column, 639);
  EXPECT_EQ(mPos()->row, 0);
  mColRange(0, 99);
  EXPECT_EQ(mPos()->column, 99);
  mSoftReset();  // the whole screen again
  mouseplat::FeedMove(639, 479);
  EXPECT_EQ(mPos()->column, 639);
}

// Mouseinit's mask 54h holds the three buttons' release bits.
TEST_F(Mouse, TheEventHandlerIsCalledForTheEventsOfItsMaskOnly) {
  ASSERT_EQ(Mouseinit(1), &theEvents);
  mouseplat::FeedMove(5, 6);
  EXPECT_EQ(mHit(), nullptr);  // moves are not in the mask
  mouseplat::FeedButton(0, true);
  EXPECT_EQ(mHit(), nullptr);  // nor are presses
  mouseplat::FeedButton(0, false);
  eventRec* e = mHit();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->flag, 0x04);
  EXPECT_EQ(e->button, 0);
  EXPECT_EQ(e->col, 5);
  EXPECT_EQ(e->row, 6);
  theEvents.flag = 0;
  mouseplat::FeedMove(7, 8);
  mouseplat::FeedButton(1, true);
  EXPECT_EQ(mHit(), nullptr);
  mouseplat::FeedButton(0, true);
  mouseplat::FeedButton(1, false);  // the handler sees the left button still held
  e = mWait(0);
  EXPECT_EQ(e->flag, 0x10);
  EXPECT_EQ(e->button, 1);
  EXPECT_EQ(e->col, 7);
  mouseplat::FeedButton(0, false);

  // mSwap puts the previous handler (none) back, and a second swap ours again.
  mSwap();
  theEvents.flag = 0;
  mouseplat::FeedClick(9, 9, 0);
  EXPECT_EQ(mHit(), nullptr);
  mSwap();
  mouseplat::FeedClick(11, 12, 0);
  ASSERT_NE(mHit(), nullptr);
  EXPECT_EQ(theEvents.col, 11);
}

// A clock on which a click comes after a while of waiting, as a player's would.
class ClickLater : public dosplat::Clock {
 public:
  explicit ClickLater(uint64_t at) : at_(at) {}
  uint64_t Millis() override { return now_; }
  void Sleep(unsigned ms) override {
    now_ += ms;
    if (now_ >= at_ && !clicked_) {
      clicked_ = true;
      mouseplat::FeedClick(40, 41, 1);
    }
  }

 private:
  uint64_t now_ = 0, at_;
  bool clicked_ = false;
};

TEST_F(Mouse, WaitReturnsAnEventThereOrWaitsForTheNext) {
  ASSERT_NE(Mouseinit(1), nullptr);
  ClickLater clock(50);
  dosplat::InstallClock(&clock);
  theEvents.flag = 0x04;  // an event not yet taken
  EXPECT_EQ(mWait()->flag, 0x04);
  EXPECT_EQ(clock.Millis(), 0u);
  eventRec* e = mWait(1);  // forget it and wait for the next
  EXPECT_EQ(e->flag, 0x10);
  EXPECT_EQ(e->col, 40);
  EXPECT_EQ(e->row, 41);
  EXPECT_GE(clock.Millis(), 50u);
  dosplat::InstallClock(&clock_);
}

TEST_F(Mouse, SwapTaskGivesThePreviousHandler) {
  swapRec* none = mSwapTask(0x54, TaskSegment(&MouseEventHandler), TaskOffset(&MouseEventHandler));
  EXPECT_EQ(none->Mask, 0);
  EXPECT_EQ(none->Segment, 0);
  swapRec* ours = mSwapTask(0, 0, 0);
  EXPECT_EQ(ours->Mask, 0x54);
  EXPECT_EQ(ours->Segment, TaskSegment(&MouseEventHandler));
  EXPECT_EQ(ours->Offset, TaskOffset(&MouseEventHandler));
}

TEST_F(Mouse, MotionIsCountedInMickeysByTheRatio) {
  mouseplat::FeedMove(100, 100);
  mMotion();
  mouseplat::FeedMove(110, 105);
  moveRec* m = mMotion();
  EXPECT_EQ(m->hCount, 10);  // 8 mickeys per 8 pixels across
  EXPECT_EQ(m->vCount, 10);  // 16 down
  EXPECT_EQ(mMotion()->hCount, 0);
  mRatio(16, 4);
  mouseplat::FeedMove(100, 101);
  m = mMotion();
  EXPECT_EQ(m->hCount, -20);
  EXPECT_EQ(m->vCount, -2);
}

TEST_F(Mouse, StateIsSavedAndRestored) {
  const int size = mStateSize();
  ASSERT_GT(size, 0);
  std::vector<uint8_t> buffer(size);
  mView(10, 10, 100, 100);
  mouseplat::FeedMove(50, 60);
  mSaveState(FP_SEG(buffer.data()), FP_OFF(buffer.data()));
  mView(0, 0, 639, 479);
  mouseplat::FeedMove(500, 400);
  mRestoreState(FP_SEG(buffer.data()), FP_OFF(buffer.data()));
  EXPECT_EQ(mPos()->column, 50);
  EXPECT_EQ(mPos()->row, 60);
  mMove(300, 300);
  EXPECT_EQ(mPos()->column, 100);  // the saved limits came back too
}

TEST_F(Mouse, CursorsAndLightPenAreAccepted) {
  uint16_t masks[32] = {};
  mGraphCursor(8, 8, FP_SEG(masks), FP_OFF(masks));
  mTextCursor(0, 0xFFFF, 0x7700);
  mLpenOn();
  mLpenOff();
  mShow();
  mHide();
  mouseplat::FeedClick(20, 30, 0);
  EXPECT_EQ(mReleased(0)->column, 20);
}

TEST_F(Mouse, WithoutAMouseInitSaysSoAndWaitsForAKey) {
  setenv("ZDH_MOUSE", "off", 1);
  zdtest::CountingKeys keys;
  zdtest::CaptureStdout out;
  EXPECT_EQ(Mouseinit(0), nullptr);
  EXPECT_EQ(out.Text(), "Mouse not active.  Press any key to continue.\n");
  EXPECT_EQ(keys.taken, 1);
  EXPECT_EQ(theMouse.exists, 0);
  // Queries then report nothing.
  mouseplat::FeedClick(5, 5, 0);
  EXPECT_EQ(mReleased(0)->opCount, 0);
  unsetenv("ZDH_MOUSE");
  EXPECT_NE(mReset()->exists, 0);
}

TEST_F(Mouse, InitWithoutSwapLeavesNoHandler) {
  zdtest::CaptureStdout out;
  ASSERT_EQ(Mouseinit(0), &theEvents);
  EXPECT_EQ(out.Text(), "");
  EXPECT_EQ(theMouse.nButtons, 2);
  mouseplat::FeedClick(3, 3, 0);
  EXPECT_EQ(mHit(), nullptr);
}

// A program asking the driver in a loop is put to sleep when nothing happens, and is not
// when something came or it drew in between.
TEST_F(Mouse, PollingWithNothingHappeningSleeps) {
  uint64_t start = clock_.Millis();
  for (int i = 0; i < 10; ++i) mReleased(0);
  const uint64_t idle = clock_.Millis() - start;
  EXPECT_GE(idle, 10u);
  start = clock_.Millis();
  for (int i = 0; i < 10; ++i) {
    mouseplat::FeedMove(i, i);
    mPos();
  }
  for (int i = 0; i < 10; ++i) {
    putpixel(i, 0, WHITE);
    mPos();
  }
  EXPECT_EQ(clock_.Millis() - start, 0u);
}

}  // namespace
