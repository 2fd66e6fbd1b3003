// Ctrl-Break: a hang-up, termination or interrupt runs the handler at the next console call,
// never inside the signal; a signal during the handler is held, not handled inside it.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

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

// The console's terminal going away is a break for a program that asks for it, with no hang-up
// signal at all (the terminal is not the controlling one of the child's new session); a live
// terminal, or a console that is no terminal and ends, is none. Each case runs in a child of its
// own, standard input made the case's: 42 the handler ran, 0 it never did in 2 s of checks.
int EndedByBreak() { _exit(42); }

int RunChild(int console, int ready) {
  setsid();
  dup2(console, 0);
  ctrlbrk(EndedByBreak);
  dosplat::BreakAtConsoleEnd();
  (void)!write(ready, "r", 1);
  timespec start{}, now{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  do {
    dosplat::CheckBreak();
    usleep(1000);
    clock_gettime(CLOCK_MONOTONIC, &now);
  } while (now.tv_sec - start.tv_sec < 2);
  return 0;
}

int ConsoleCase(bool terminal, bool closeIt) {
  int master = -1, slave = -1, pipeEnds[2], ready[2];
  if (terminal) {
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return -1;
  } else if (pipe(pipeEnds) != 0) {
    return -1;
  }
  if (pipe(ready) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    if (terminal) close(master);
    else close(pipeEnds[1]);
    close(ready[0]);
    _exit(RunChild(terminal ? slave : pipeEnds[0], ready[1]));
  }
  close(ready[1]);
  char c;
  (void)!read(ready[0], &c, 1);
  close(ready[0]);
  if (terminal) close(slave);
  else close(pipeEnds[0]);
  if (closeIt) close(terminal ? master : pipeEnds[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!closeIt) close(terminal ? master : pipeEnds[1]);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(ConsoleEnd, ATerminalThatGoesAwayIsABreakWithoutAnySignal) {
  EXPECT_EQ(ConsoleCase(true, true), 42) << "the terminal closed";
  EXPECT_EQ(ConsoleCase(true, false), 0) << "the terminal still there";
  EXPECT_EQ(ConsoleCase(false, true), 0) << "input that is no terminal, at its end";
}

}  // namespace
