// Ctrl-Break: a hang-up, termination or interrupt runs the handler at the next console call,
// never inside the signal; a signal during the handler is held, not handled inside it.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <vector>

#include "conio.h"
#include "ctrlbreak.h"

namespace {

// Keys that never come: the console calls look for Ctrl-Break and find no key.
class NoKeys : public dosplat::Keyboard {
 public:
  bool Hit() override { return false; }
  int Get() override { return 27; }
};

std::vector<int> calls;  // the depth at which each call of the handler began
int depth = 0;
bool signalInside = false;

int Handler() {
  calls.push_back(depth);
  ++depth;
  if (signalInside) {
    signalInside = false;
    raise(SIGTERM);      // a second signal while the first is handled (say, during the save)
    dosplat::CheckBreak();  // the handler's own console calls do not run it again
    kbhit();
  }
  --depth;
  return 1;  // go on
}

class CtrlBreak : public ::testing::Test {
 protected:
  void SetUp() override {
    dosplat::InstallKeyboard(&keys_);
    ctrlbrk(Handler);
    dosplat::CheckBreak();  // nothing left from an earlier test
    calls.clear();
  }
  void TearDown() override { dosplat::InstallKeyboard(nullptr); }
  NoKeys keys_;
};

bool WakeReadable() {
  struct pollfd p{dosplat::BreakWaitFd(), POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

TEST_F(CtrlBreak, EachSignalRunsTheHandlerAtTheNextConsoleCallNotInsideTheSignal) {
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) {
    calls.clear();
    ASSERT_EQ(raise(sig), 0);
    EXPECT_TRUE(calls.empty()) << sig;  // marked only
    EXPECT_TRUE(dosplat::BreakPending()) << sig;
    EXPECT_TRUE(WakeReadable()) << sig;  // a key wait wakes for it
    EXPECT_EQ(kbhit(), 0);
    EXPECT_EQ(calls, std::vector<int>{0}) << sig;
    EXPECT_FALSE(dosplat::BreakPending()) << sig;
    EXPECT_FALSE(WakeReadable()) << sig;
    kbhit();
    EXPECT_EQ(calls.size(), 1u) << "one signal, one call";
  }
}

TEST_F(CtrlBreak, ASecondSignalDuringTheHandlerWaitsUntilItHasReturned) {
  signalInside = true;
  raise(SIGHUP);
  getch();
  EXPECT_EQ(calls, std::vector<int>{0}) << "not run inside itself";
  EXPECT_TRUE(dosplat::BreakPending());
  kbhit();
  EXPECT_EQ(calls, (std::vector<int>{0, 0}));
  EXPECT_FALSE(dosplat::BreakPending());
}

TEST_F(CtrlBreak, WithoutASignalTheConsoleCallsRunNothing) {
  for (int i = 0; i < 3; ++i) {
    kbhit();
    dosplat::CheckBreak();
  }
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(dosplat::BreakPending());
}

}  // namespace
