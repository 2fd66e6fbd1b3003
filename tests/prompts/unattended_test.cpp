// The driver's waits with nobody at the keyboard (ZDH_UNATTENDED): silence for the timeout ends
// the phase as an abandon does, naming the wait and the screen's last line; text that keeps
// coming keeps the wait going; the player's own commands and the game's question that only he
// answers are not waited for. On the virtual clock: the minutes pass at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "clock.h"
#include "conio.h"
#include "link_fixture.h"
#include "prompts.h"
#include "unattended.h"

namespace {

// Reports that no key is waiting; code that reads one all the same gets 27, the ESC character.
class NoKeys : public dosplat::Keyboard {
 public:
  bool Hit() override { return false; }
  int Get() override { return 27; }
};

// Virtual time that stops at given moments to let the game say something first.
class GameClock : public dosplat::VirtualClock {
 public:
  // Pairs of virtual milliseconds and text. They must be in ascending order of time, because Sleep
  // looks only at the first one.
  std::vector<std::pair<uint64_t, std::string>> says;
  std::function<void(const std::string&)> send;
  // The game speaks only while the driver sleeps: time moves first, then every text now due is
  // sent, several in one call if the step was long enough.
  void Sleep(unsigned ms) override {
    Advance(ms);
    while (!says.empty() && Millis() >= says.front().first) {
      send(says.front().second);
      says.erase(says.begin());
    }
  }
};

// The exit handler below has to be a plain function without captures, so it reaches the clock
// through this pointer.
GameClock* g_clock = nullptr;

class UnattendedTest : public LinkTest {
 protected:
  void SetUp() override {
    setenv("ZDH_UNATTENDED", "30", 1);
    LinkTest::SetUp();
    dosplat::InstallKeyboard(&keys_);
    clock_.send = [this](const std::string& text) {
      // The text arrives in real time while the virtual clock can jump by minutes. Waiting until
      // the buffer has grown by the whole text keeps the clock from passing the timeout before the
      // driver can see it.
      unsigned before = Async[0].Buffer_Used.load();
      SendFromGame(text);
      Eventually([&] { return Async[0].Buffer_Used.load() >= before + text.size(); });
    };
    g_clock = &clock_;
    dosplat::InstallClock(&clock_);
    InitModem();
  }
  void TearDown() override {
    // The installed clock and keyboard are members of this fixture, so they are withdrawn before
    // it is destroyed.
    dosplat::InstallClock(nullptr);
    dosplat::InstallKeyboard(nullptr);
    LinkTest::TearDown();
  }
  // For text that should be there before the tested call starts: returns once the ring holds all
  // of it.
  void Says(const std::string& text) {
    SendFromGame(text);
    ASSERT_TRUE(RingHolds(static_cast<unsigned>(text.size())));
  }
  // What the driver sent to the game so far.
  std::string Typed() {
    // Polls without blocking and stops at the first read that brings bytes; the result is empty if
    // nothing came in the time allowed.
    std::string out;
    char buf[256];
    Eventually([&] {
      ssize_t n = recv(peer_, buf, sizeof buf, MSG_DONTWAIT);
      if (n > 0) out.append(buf, static_cast<std::size_t>(n));
      return !out.empty();
    }, 5);
    return out;
  }

  NoKeys keys_;
  GameClock clock_;
};

// The phase's screen goes to standard error, where the death test looks, with the virtual
// time at the end.
[[noreturn]] void WaitShowingTheScreen(const char* text) {
  // Flushed before the switch, so that text buffered earlier still goes to the old standard
  // output.
  std::fflush(stdout);
  dup2(2, 1);
  std::atexit([] { std::fprintf(stderr, "\nended at %llu ms\n", static_cast<unsigned long long>(g_clock->Millis())); });
  WaitFor(text);
  std::fprintf(stderr, "the wait returned\n");
  // Status 0 makes the death test fail if the wait returns, since it expects 1.
  std::exit(0);
}

TEST_F(UnattendedTest, SilenceForTheTimeoutEndsThePhaseNamingTheWaitAndTheLastLine) {
  // In this style the child runs the test program afresh up to the death test, so SetUp is
  // repeated there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The text at 20000 ms restarts the 30 seconds, so the end is due at 50000 and not at 30000. The
  // colour sequence behind it must not show up in the quoted last line.
  clock_.says = {{20000, "You have no other fleet 99.\r\n\x1b[1;37m"}};
  EXPECT_EXIT(WaitShowingTheScreen("FLEET COMMAND"), ::testing::ExitedWithCode(1),
              "No text from the game for 30 seconds while waiting for \"FLEET COMMAND\"\\."
              ".*The last line on the screen: \"You have no other fleet 99\\.\""
              ".*the phase ends here, its file closed whole\\..*It is OK to run the phase again\\."
              ".*ended at 50[0-4][0-9][0-9] ms");
}

TEST_F(UnattendedTest, AnEscapeSequenceThatNeverEndsEndsThePhaseToo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The sequence breaks off after "3". The 30 seconds count from this text, which puts the end at
  // 31000 ms.
  clock_.says = {{1000, "MAIN COMMAND\r\n\x1b[1;3"}};
  EXPECT_EXIT(WaitShowingTheScreen("->"), ::testing::ExitedWithCode(1),
              "No text from the game for 30 seconds while waiting for \"->\"\\."
              ".*The last line on the screen: \"MAIN COMMAND\""
              ".*ended at 310[0-9][0-9] ms");
}

TEST_F(UnattendedTest, TextThatKeepsComingKeepsTheWaitGoing) {
  // The gaps are 20, 25 and 25 seconds, each below the 30 allowed, though the whole wait takes 70.
  clock_.says = {{20000, "fleet 1\r\n"}, {45000, "fleet 2\r\n"}, {70000, "FLEET COMMAND ->"}};
  EXPECT_EQ(WaitFor("FLEET COMMAND"), 1);
  EXPECT_GE(clock_.Millis(), 70000u);
  EXPECT_TRUE(Unattended());
  EXPECT_EQ(UnattendedSeconds(), 30u);
}

TEST_F(UnattendedTest, EveryKindOfWaitIsNamed) {
  // The game says nothing in these three, so each wait runs into its timeout. Output is redirected
  // inside the statement and so only in the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(2, 1);
        LookForMany(List2);
      },
      ::testing::ExitedWithCode(1),
      "waiting for \"wish to merge\", \"ROE\", \"speed for this\" or \"this year\"\\.");
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(2, 1);
        LookFor("Press Return", "View");
      },
      ::testing::ExitedWithCode(1), "waiting for \"Press Return\" or \"View\"\\.");
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(2, 1);
        int16_t n = 0;
        GetNumber(&n);
      },
      ::testing::ExitedWithCode(1), "waiting for a number\\.");
}

TEST_F(UnattendedTest, ThePlayersOwnCommandsAreSkipped) {
  Says("MAIN COMMAND ->");
  testing::internal::CaptureStdout();
  UserCommands("->");  // returns with no ESC pressed
  std::string screen = testing::internal::GetCapturedStdout();
  EXPECT_NE(screen.find("Nobody is at the keyboard: no special commands this time."), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Press ESC now"), std::string::npos) << screen;
}

TEST_F(UnattendedTest, TheGamesQuestionGetsReturnAndThePassThroughEndsAtTheMainMenu) {
  Says("You have a world at (3,4) that needs a name.\r\nWhat will you call it? ");
  // Sent a second after the question, this line is what lets the pass-through end; the only byte
  // sent to the game should be the Return.
  clock_.says = {{1000, "\r\nMAIN MENU:\r\n"}};
  testing::internal::CaptureStdout();
  PassThroughToMainMenu();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(Typed(), "\r");
}

TEST(ScreenLine, TheLineBeingWrittenOrTheOneBefore) {
  // Blank lines are passed over in favour of the last one with text, trailing blanks are dropped,
  // a backspace removes the character before it, and the bytes 07 and CD leave nothing in the
  // line.
  struct Case {
    std::string bytes, last;
  } cases[] = {
      {"", ""},
      {"MAIN COMMAND -> ", "MAIN COMMAND ->"},
      {"You have no other fleet 99.\r\n", "You have no other fleet 99."},
      {"one\r\ntwo\r\n\r\n   ", "two"},
      {"Name: Bobx\b", "Name: Bob"},
      {"\x07\xcdX", "X"},
  };
  for (const Case& c : cases) {
    ScreenLine l;
    for (char b : c.bytes) l.Feed(b);
    EXPECT_EQ(l.Last(), c.last) << c.bytes;
  }
}

TEST(SilenceWatch, OverAfterTheTicksAcrossTheCountersWrap) {
  SilenceWatch w;
  w.Start(100);
  // From 100 to 645 is 545 ticks, one short of the limit; 646 reaches it exactly and counts as
  // over.
  EXPECT_FALSE(w.Over(645, 546));
  EXPECT_TRUE(w.Over(646, 546));
  w.Heard(0xFFFFFFF0u);
  // The counter has wrapped: from FFFFFFF0 to 10 is 26 ticks. This works only if the elapsed time
  // is an unsigned 32-bit difference, not a comparison of the two readings.
  EXPECT_FALSE(w.Over(10, 546));
  EXPECT_TRUE(w.Over(0xFFFFFFF0u + 546, 546));
}

}  // namespace
