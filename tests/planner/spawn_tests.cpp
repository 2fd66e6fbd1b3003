// The DOS shell's way of starting the interpreter: directly, arguments intact.
#include <gtest/gtest.h>

#include "process.h"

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
