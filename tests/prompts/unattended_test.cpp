// The driver's waits with nobody at the keyboard (ZDH_UNATTENDED): a wait that does not see its
// text within the timeout ends the phase as an abandon does, naming the wait and the screen's
// last line, whether the game was silent or kept sending other text; a dropped carrier ends it
// at once; each page's own prompt is a wait of its own; the player's own commands and the
// game's question that only he answers are not waited for. On the virtual clock: the minutes
// pass at once.
#include <gtest/gtest.h>

#include <atomic>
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

// What the game says at this moment is the carrier dropping.
constexpr const char* HangUp = "(hang-up)";

// The socket line, with a carrier the test drops.
class CarrierLine : public lineplat::HostLine {
 public:
  explicit CarrierLine(int fd) : line_(lineplat::AdoptHostLine(fd)) {}
  int Fd() const override { return line_->Fd(); }
  long Read(uint8_t* buffer, size_t n) override { return line_->Read(buffer, n); }
  bool Write(uint8_t byte) override { return line_->Write(byte); }
  uint8_t ModemStatus() override {
    return carrier_ ? lineplat::kCts | lineplat::kDsr | lineplat::kDcd : lineplat::kCts | lineplat::kDsr;
  }
  void Drop() { carrier_ = false; }

 private:
  std::unique_ptr<lineplat::HostLine> line_;
  std::atomic<bool> carrier_{true};
};

class UnattendedTest : public LinkTest {
 protected:
  void SetUp() override {
    setenv("ZDH_UNATTENDED", "30", 1);
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    peer_ = sv[0];
    auto line = std::make_unique<CarrierLine>(sv[1]);
    carrier_ = line.get();
    Attach(pcplat::UartKind::U16550A, std::move(line));
    dosplat::InstallKeyboard(&keys_);
    clock_.send = [this](const std::string& text) {
      if (text == HangUp) return carrier_->Drop();
      unsigned before = Async[0].Buffer_Used.load();
      SendFromGame(text);
      Eventually([&] { return Async[0].Buffer_Used.load() >= before + text.size(); });
    };
    g_clock = &clock_;
    dosplat::InstallClock(&clock_);
    InitModem();
  }
  void TearDown() override {
    dosplat::InstallClock(nullptr);
    dosplat::InstallKeyboard(nullptr);
    LinkTest::TearDown();
  }
  void Says(const std::string& text) {
    SendFromGame(text);
    ASSERT_TRUE(RingHolds(static_cast<unsigned>(text.size())));
  }
  // What the driver sent to the game so far.
  std::string Typed() {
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
  CarrierLine* carrier_ = nullptr;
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

// What the game does during one wait for "FLEET COMMAND", and how the phase ends.
struct Ending {
  const char* what;
  std::vector<std::pair<uint64_t, std::string>> says;
  const char* screen;  // a pattern of the screen at the end
  const char* endsAt;  // a pattern of the virtual milliseconds at the end
};

// `text` from `from` ms on every `step` ms, up to `until`.
std::vector<std::pair<uint64_t, std::string>> Every(uint64_t from, uint64_t step, uint64_t until,
                                                    const std::string& text) {
  std::vector<std::pair<uint64_t, std::string>> says;
  for (uint64_t t = from; t < until; t += step) says.emplace_back(t, text);
  return says;
}

void PrintTo(const Ending& e, std::ostream* os) { *os << e.what; }

class UnattendedEnding : public UnattendedTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(UnattendedEnding, TheWaitEndsThePhaseNamingItsCauseAndTheLastLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  clock_.says = GetParam().says;
  EXPECT_EXIT(WaitShowingTheScreen("FLEET COMMAND"), ::testing::ExitedWithCode(1),
              std::string(GetParam().screen) +
                  ".*Nobody is at the keyboard: the phase ends here, its file closed whole\\."
                  ".*It is OK to run the phase again\\..*ended at " + GetParam().endsAt + " ms");
}

std::vector<std::pair<uint64_t, std::string>> Then(std::vector<std::pair<uint64_t, std::string>> a,
                                                   const std::vector<std::pair<uint64_t, std::string>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Waits, UnattendedEnding,
    ::testing::Values(
        Ending{"Silence", {},
               "No text from the game for 30 seconds while waiting for \"FLEET COMMAND\"\\."
               ".*The last line on the screen: \"\"",
               "30[0-4][0-9][0-9]"},
        Ending{"OtherTextThenSilence", {{20000, "You have no other fleet 99.\r\n\x1b[1;37m"}},
               "Waited 30 seconds for \"FLEET COMMAND\": the game kept sending, but not that\\."
               ".*The last line on the screen: \"You have no other fleet 99\\.\"",
               "30[0-4][0-9][0-9]"},
        Ending{"Babble", Every(100, 50, 200000, "FLEET COMMANx \x01\xb3\xfe noise "),
               "Waited 30 seconds for \"FLEET COMMAND\": the game kept sending, but not that\\."
               ".*The last line on the screen: \"FLEET COMMANx",
               "30[0-4][0-9][0-9]"},
        Ending{"AnEscapeThatNeverEnds", Then({{1000, "MAIN COMMAND\r\n\x1b[1;3"}}, Every(1100, 50, 200000, "1;")),
               "Waited 30 seconds for \"FLEET COMMAND\": the game kept sending, but not that\\."
               ".*The last line on the screen: \"",
               "30[0-4][0-9][0-9]"},
        Ending{"AHangUp", {{5000, "NO CARRIER\r\n"}, {5000, HangUp}},
               "NO CARRIER: the line hung up while waiting for \"FLEET COMMAND\"\\."
               ".*The last line on the screen: \"NO CARRIER\"",
               "5[0-9][0-9][0-9]"},
        Ending{"AHangUpWhileTheGameBabbles", Then(Every(100, 50, 3000, "noise "), {{3000, HangUp}}),
               "NO CARRIER: the line hung up while waiting for \"FLEET COMMAND\"\\.",
               "3[0-9][0-9][0-9]"}),
    [](const auto& info) { return std::string(info.param.what); });

// A list read page by page: each page's own prompt is what its wait looks for, so a list longer
// than the timeout is read whole while no page takes longer.
TEST_F(UnattendedTest, EachPageOfAListIsAWaitOfItsOwn) {
  clock_.says = {{20000, "fleet 1\r\nPress Return"}, {45000, "fleet 2\r\nPress Return"}, {70000, "FLEET COMMAND ->"}};
  EXPECT_EQ(WaitFor("Press Return"), 1);
  EXPECT_EQ(WaitFor("Press Return"), 1);
  EXPECT_EQ(WaitFor("FLEET COMMAND"), 1);
  EXPECT_GE(clock_.Millis(), 70000u);
  EXPECT_TRUE(Unattended());
  EXPECT_EQ(UnattendedSeconds(), 30u);
}

const char Journey[][20] = {"wish to merge", "ROE", "speed for this", "this year", ""};

TEST_F(UnattendedTest, EveryKindOfWaitIsNamed) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(2, 1);
        LookForMany(Journey);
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

TEST(WaitWatch, OverAfterTheTicksFromItsStartAcrossTheCountersWrap) {
  WaitWatch w;
  w.Start(100);
  EXPECT_FALSE(w.HeardAny());
  EXPECT_FALSE(w.Over(645, 546));
  w.Heard();  // text is no progress
  EXPECT_TRUE(w.HeardAny());
  EXPECT_TRUE(w.Over(646, 546));
  w.Start(0xFFFFFFF0u);
  EXPECT_FALSE(w.HeardAny());
  EXPECT_FALSE(w.Over(10, 546));
  EXPECT_TRUE(w.Over(0xFFFFFFF0u + 546, 546));
}

}  // namespace
