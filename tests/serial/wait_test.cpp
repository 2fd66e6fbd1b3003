// The line taken in by the program's own waits, and by the line's thread for a program busy
// elsewhere.
#include "clock.h"
#include "conio.h"
#include "link_fixture.h"

namespace {

// A keyboard nobody types on.
class QuietKeys : public dosplat::Keyboard {
 public:
  bool Hit() override { return false; }
  int Get() override { return 27; }
  int WaitFd() override { return -1; }
};

class WaitTest : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    dosplat::InstallKeyboard(&keys_);
    InitModem();
  }
  void TearDown() override {
    dosplat::InstallKeyboard(nullptr);
    LinkTest::TearDown();
  }

  // The program waits for input as the driver's waits do until the ring holds n characters.
  bool IdleUntilTheRingHolds(unsigned n) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Async[0].Buffer_Used.load() < n && std::chrono::steady_clock::now() < end) IdlePause();
    return Async[0].Buffer_Used.load() == n;
  }

  // Sends characters one at a time, each taken in by an idle wait and read, until the program's
  // own wait took one in. True when it did.
  bool ProgramTakesTheLine() {
    char c;
    for (int i = 0; i < 50; ++i) {
      const uint64_t before = pcplat::Com(1).ReadsInWaits();
      SendFromGame("x");
      if (!IdleUntilTheRingHolds(1)) return false;
      Async_Receive(0, &c);
      if (pcplat::Com(1).ReadsInWaits() > before) return true;
    }
    return false;
  }

  QuietKeys keys_;
};

TEST_F(WaitTest, AnIdleProgramTakesTheLinesCharactersInItself) {
  ASSERT_TRUE(ProgramTakesTheLine());
  const uint64_t before = pcplat::Com(1).ReadsInWaits();
  SendFromGame("MAIN MENU:");
  ASSERT_TRUE(IdleUntilTheRingHolds(10));
  EXPECT_GT(pcplat::Com(1).ReadsInWaits(), before);
  std::string got;
  char c;
  while (Async_Receive(0, &c)) got += c;
  EXPECT_EQ(got, "MAIN MENU:");
}

TEST_F(WaitTest, AProgramBusyElsewhereStillFindsItsCharactersInTheRing) {
  ASSERT_TRUE(ProgramTakesTheLine());
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i % 26);
  SendFromGame(text);
  // No wait of the program looks at the line from here: its thread takes it over.
  ASSERT_TRUE(RingHolds(300));
  std::string got;
  char c;
  while (Async_Receive(0, &c)) got += c;
  EXPECT_EQ(got, text);
  EXPECT_EQ(Async[0].Buffer_Overflow.load(), 0);
}

TEST_F(WaitTest, ALongListingComesWholeThroughTheProgramsWaits) {
  ASSERT_TRUE(ProgramTakesTheLine());
  const size_t total = 100000;  // three rings full
  std::string listing;
  for (size_t i = 0; i < total; ++i) listing += static_cast<char>(i % 251);
  std::thread game([&] { SendFromGame(listing); });
  std::string got;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (got.size() < total && std::chrono::steady_clock::now() < end) {
    char c;
    if (Async_Receive(0, &c) == 1) got += c;
    else IdlePause();
  }
  game.join();
  EXPECT_TRUE(got == listing) << got.size() << " of " << total << " characters";
  EXPECT_EQ(Async[0].Buffer_Overflow.load(), 0);
}

}  // namespace
