// The DOS shell's way of starting the interpreter: directly, arguments intact.
#include <gtest/gtest.h>

#include <signal.h>

#include "conio.h"
#include "ctrlbreak.h"
#include "process.h"

namespace {
int breaks = 0;
int CountBreak() {
  ++breaks;
  return 1;
}
}  // namespace

TEST(Spawn, ReturnsTheExitStatus) {
  EXPECT_EQ(spawnl(P_WAIT, "/bin/sh", "sh", "-c", "exit 7", nullptr), 7);
  EXPECT_EQ(spawnl(P_WAIT, "sh", "sh", "-c", "exit 0", nullptr), 0);
}

TEST(Spawn, PassesArgumentsWithoutAShellParsingThem) {
  EXPECT_EQ(spawnl(P_WAIT, "/bin/sh", "sh", "-c", "test \"$1\" = 'a b;exit 9'", "sh",
                   "a b;exit 9", nullptr),
            0);
}

TEST(Spawn, AProgramThatCannotStartGivesMinusOne) {
  EXPECT_EQ(spawnl(P_WAIT, "/nonexistent/interpreter", "x", nullptr), -1);
  EXPECT_EQ(spawnl(P_WAIT, "", "x", nullptr), -1);
}

TEST(Spawn, ASignalEndingTheProgramIsNotAFailureToStart) {
  EXPECT_EQ(spawnl(P_WAIT, "/bin/sh", "sh", "-c", "kill -9 $$", nullptr), 128 + 9);
}

// Ctrl-C in the shell (the terminal sends it to the whole foreground group) is the shell's: it
// is no Ctrl-Break of the program that started it, which gets its own handling back afterwards.
TEST(Spawn, AnInterruptWhileTheProgramRunsIsTheProgramsOwn) {
  ctrlbrk(CountBreak);
  EXPECT_EQ(spawnl(P_WAIT, "/bin/sh", "sh", "-c", "kill -INT $PPID; sleep 0.2; exit 7", nullptr), 7);
  EXPECT_EQ(spawnl(P_WAIT, "/bin/sh", "sh", "-c", "kill -INT $$; exit 0", nullptr), 128 + SIGINT);
  dosplat::CheckBreak();
  EXPECT_EQ(breaks, 0);
  raise(SIGINT);
  dosplat::CheckBreak();
  EXPECT_EQ(breaks, 1);
}
