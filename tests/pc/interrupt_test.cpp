// Interrupt delivery: OUT2, the 8259's mask and end-of-interrupt, the interrupt flag, and
// vectors kept as offset and segment.
#include <atomic>

#include "board_fixture.h"
#include "clock.h"
#include "conio.h"
#include "interrupts.h"

namespace {

// Drives the emulated 8259 and COM2's UART through port writes and counts how often Handler runs.
// The fixture programs the controller, hooks the vector and opens IRQ 3, but leaves OUT2 to the
// tests, which set it in the modem control register. A byte sent on the socket then raises the
// interrupt, unless the test holds it back. The handler and the test body share the two atomics,
// which SetUp resets.
std::atomic<int> calls{0};
std::atomic<bool> eoiInHandler{true};

void Handler() {
  (void)inportb(0x2FA);  // acknowledge at the UART: read the IIR, then the character
  (void)inportb(0x2F8);
  calls.fetch_add(1);
  if (eoiInHandler) outportb(0x20, 0x20);
}

class InterruptTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    outportb(0x20, 0x11);  // reinitialise the 8259 as the BIOS does: ICW1..ICW4
    // The vector base is 8, so IRQ 3 arrives at vector 8 + 3 = 0x0B, the one hooked below.
    outportb(0x21, 0x08);
    outportb(0x21, 0x04);
    outportb(0x21, 0x01);
    outportb(0x21, 0xB8);
    calls = 0;
    eoiInHandler = true;
    setvect(0x0B, Handler);
    // The mask 0xB8 has bit 3 set; clearing it gives 0xB0. The line opens only once the handler is
    // in place.
    outportb(0x21, inportb(0x21) & ~0x08);  // IRQ 3
    outportb(kBase + 1, 0x01);             // received data
  }
  void TearDown() override {
    // IRQ 3 is masked before the vector is cleared, so no interrupt can meet a null handler.
    outportb(0x21, inportb(0x21) | 0x08);
    outportb(kBase + 1, 0);
    setvect(0x0B, nullptr);
    BoardTest::TearDown();
  }
  bool DataWaits() {
    // Reads the data ready bit of the line status register. That shows the byte has arrived
    // without taking it, even when no interrupt is delivered.
    return Eventually([] { return inportb(0x2FD) & 0x01; });
  }
};

// A keyboard that never has a key and cannot be waited for.
class NoKeys : public dosplat::Keyboard {
 public:
  bool Hit() override { return false; }
  int Get() override { return 27; }
};

TEST_F(InterruptTest, AnInterruptEndsTheProgramsIdleWait) {
  NoKeys keys;
  dosplat::InstallKeyboard(&keys);
  outportb(kBase + 4, 0x0B);
  IdleWait(0);  // what earlier interrupts left is seen
  std::thread game([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Send("a", 1);
  });
  auto start = std::chrono::steady_clock::now();
  IdleWait(20000);
  auto waited = std::chrono::steady_clock::now() - start;
  game.join();
  dosplat::InstallKeyboard(nullptr);
  EXPECT_EQ(calls.load(), 1);
  // The bound is below the thread's 20 ms because its sleep may begin before start is taken.
  EXPECT_GE(waited, std::chrono::milliseconds(15)) << "the wait did not wait";
  EXPECT_LT(waited, std::chrono::seconds(10)) << "the wait ran to its end";
}

TEST_F(InterruptTest, OnlyWithOut2) {
  outportb(kBase + 4, 0x03);  // DTR, RTS, no OUT2
  Send("a", 1);
  ASSERT_TRUE(DataWaits());
  // An interrupt that must not come cannot be awaited, so the test allows it 50 ms after the byte
  // is in the UART.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(calls.load(), 0);
  outportb(kBase + 4, 0x0B);
  EXPECT_TRUE(Eventually([] { return calls.load() == 1; }));
}

TEST_F(InterruptTest, NotAgainBeforeEndOfInterrupt) {
  eoiInHandler = false;
  outportb(kBase + 4, 0x0B);
  Send("a", 1);
  ASSERT_TRUE(Eventually([] { return calls.load() == 1; }));
  Send("b", 1);
  ASSERT_TRUE(DataWaits());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(calls.load(), 1);
  eoiInHandler = true;
  // Ends the service of the first interrupt, which the handler left open; the request for 'b' can
  // then be delivered.
  outportb(0x20, 0x20);
  EXPECT_TRUE(Eventually([] { return calls.load() == 2; }));
}

TEST_F(InterruptTest, MaskedLineWaitsForUnmask) {
  outportb(0x21, inportb(0x21) | 0x08);
  outportb(kBase + 4, 0x0B);
  Send("a", 1);
  ASSERT_TRUE(DataWaits());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(calls.load(), 0);
  outportb(0x21, inportb(0x21) & ~0x08);
  EXPECT_TRUE(Eventually([] { return calls.load() == 1; }));
}

TEST_F(InterruptTest, NothingWhileTheFlagIsClear) {
  outportb(kBase + 4, 0x0B);
  disable();
  Send("a", 1);
  // The result is kept and asserted only after enable(), since a failed ASSERT returns at once and
  // would leave interrupts off for later tests.
  bool waited = DataWaits();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  int during = calls.load();
  enable();
  ASSERT_TRUE(waited);
  EXPECT_EQ(during, 0);
  EXPECT_TRUE(Eventually([] { return calls.load() == 1; }));
}

void Other() {}

TEST(FarAddress, RoundTrip) {
  for (InterruptHandler h : {&Handler, &Other}) {
    unsigned seg = FP_SEG(h), off = FP_OFF(h);
    EXPECT_NE(seg, 0u);
    EXPECT_LE(seg, 0xFFFFu);
    EXPECT_LE(off, 0xFFFFu);
    EXPECT_EQ(MK_FP(seg, off), h);
  }
  EXPECT_NE(FP_OFF(&Handler), FP_OFF(&Other));
  EXPECT_EQ(FP_SEG(nullptr), 0u);
  EXPECT_EQ(FP_OFF(nullptr), 0u);
  EXPECT_EQ(MK_FP(0, 0), nullptr);
}

}  // namespace
