// AsyncReceive: what the caller gets, what the capture records, and escape sequences.
#include <cstdio>
#include <deque>

#include "clock.h"
#include "conio.h"
#include "link_fixture.h"

namespace {

class ScriptedKeys : public dosplat::Keyboard {
 public:
  std::deque<int> keys;
  bool Hit() override { return !keys.empty(); }
  int Get() override {
    // With the script used up, ESC is returned, so code that waits for a key ends instead of
    // hanging.
    if (keys.empty()) return 27;
    int k = keys.front();
    keys.pop_front();
    return k;
  }
};

class ReceiveTest : public LinkTest {
 protected:
  // The scripted keys and the virtual clock go in before InitModem, so the opening already runs on
  // them. FileOutOn is set only once File is open.
  void SetUp() override {
    LinkTest::SetUp();
    dosplat::InstallKeyboard(&keys_);
    dosplat::InstallClock(&clock_);
    InitModem();
    File = std::tmpfile();
    FileOutOn = 1;
  }
  void TearDown() override {
    std::fclose(File);
    File = nullptr;
    dosplat::InstallClock(nullptr);
    dosplat::InstallKeyboard(nullptr);
    LinkTest::TearDown();
  }

  std::string Captured() {
    std::fflush(File);
    std::rewind(File);
    std::string s;
    for (int c; (c = std::fgetc(File)) != EOF;) s += static_cast<char>(c);
    return s;
  }

  // Calls AsyncReceive until the ring is empty; the results and characters in order.
  std::string Drain() {
    // Each call that returns 0 is shown as "<0>", so the text tells where a sequence was
    // swallowed. The bytes must already be in the ring, or the loop ends early.
    std::string out;
    char c = 0;
    while (Async[0].Buffer_Used.load() > 0) {
      int r = AsyncReceive(&c);
      out += r ? std::string(1, c) : std::string("<0>");
    }
    return out;
  }

  ScriptedKeys keys_;
  dosplat::VirtualClock clock_;
};

// One call takes all four bytes of the sequence and returns 0; the capture keeps only its ESC. The
// expected literal is split because "\x1bA" would read the A as another hex digit.
TEST_F(ReceiveTest, EscapeSequenceIsShownAndDropped) {
  SendFromGame("\x1b[2JA");
  ASSERT_TRUE(RingHolds(5));
  EXPECT_EQ(Drain(), "<0>A");
  EXPECT_EQ(Captured(), "\x1b" "A");
}

TEST_F(ReceiveTest, PlainTextAndColourSequences) {
  SendFromGame("ab\x1b[1;33mc\r\n");
  ASSERT_TRUE(RingHolds(12));
  EXPECT_EQ(Drain(), "ab<0>c\r\n");
  EXPECT_EQ(Captured(), "ab\x1b" "c\r\n");
}

TEST_F(ReceiveTest, EscAtTheKeyboardEndsAnUnfinishedSequence) {
  SendFromGame("\x1b[2");
  ASSERT_TRUE(RingHolds(3));
  // The x is read and ignored, then ESC ends the wait; the empty queue afterwards proves both were
  // taken.
  keys_.keys = {'x', 27};
  char c = 0;
  EXPECT_EQ(AsyncReceive(&c), 0);
  EXPECT_TRUE(keys_.keys.empty());
  SendFromGame("Z");
  ASSERT_TRUE(RingHolds(1));
  EXPECT_EQ(AsyncReceive(&c), 1);
  EXPECT_EQ(c, 'Z');
}

TEST_F(ReceiveTest, OverlongSequenceEndsAtItsBound) {
  std::string digits(100, '1');
  SendFromGame("\x1b" + digits);
  ASSERT_TRUE(RingHolds(101));
  char c = 0;
  EXPECT_EQ(AsyncReceive(&c), 0);
  // The call takes the ESC and 64 digits, so 36 of the 101 bytes stay and are read as plain text.
  EXPECT_EQ(Async[0].Buffer_Used.load(), 100u - 64u);
  EXPECT_EQ(AsyncReceive(&c), 1);
  EXPECT_EQ(c, '1');
}

TEST_F(ReceiveTest, NoIdlePauseWhileTextWaitsBehindASequence) {
  SendFromGame("\x1b[0mA");
  ASSERT_TRUE(RingHolds(5));
  char c = 0;
  EXPECT_EQ(AsyncReceive(&c), 0);  // the sequence, taken whole
  // The virtual clock shows whether IdlePause waited: no change means that it returned at once.
  uint64_t before = clock_.Millis();
  IdlePause();
  EXPECT_EQ(clock_.Millis(), before);
  EXPECT_EQ(AsyncReceive(&c), 1);
  EXPECT_EQ(c, 'A');
  IdlePause();  // now nothing is left: a pause
  EXPECT_GT(clock_.Millis(), before);
}

TEST_F(ReceiveTest, NothingWaiting) {
  char c = 'q';
  EXPECT_EQ(AsyncReceive(&c), 0);
  // With nothing waiting, the caller's character is left untouched.
  EXPECT_EQ(c, 'q');
  EXPECT_EQ(Captured(), "");
}

}  // namespace
