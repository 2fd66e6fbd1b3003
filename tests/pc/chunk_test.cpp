// The line's thread: the host's bytes in whole chunks while the program's handler empties the
// receiver, and no more than the receiver holds while nobody does.
#include <atomic>
#include <string>

#include "board_fixture.h"
#include "interrupts.h"

namespace {

std::atomic<int> received{0};

// What the driver's handler does: every pending cause, every character waiting.
void Drain() {
  for (;;) {
    if (inportb(0x2FA) & 0x01) break;
    while (inportb(0x2FD) & 0x01) {
      (void)inportb(0x2F8);
      received.fetch_add(1);
    }
  }
  outportb(0x20, 0x20);
}

class ChunkTest : public BoardTest, public ::testing::WithParamInterface<pcplat::UartKind> {
 protected:
  void SetUp() override {
    AttachCom2(GetParam());
    outportb(0x20, 0x11);  // the 8259 as the BIOS leaves it
    outportb(0x21, 0x08);
    outportb(0x21, 0x04);
    outportb(0x21, 0x01);
    outportb(0x21, 0xB8);
    received = 0;
    setvect(0x0B, Drain);
    outportb(0x21, inportb(0x21) & ~0x08);  // IRQ 3
    outportb(kBase + 2, 0x87);              // FIFOs on where there are any, trigger 8
    outportb(kBase + 4, 0x0B);
    reads0_ = pcplat::Com(2).ReadsFromHost();
    bytes0_ = pcplat::Com(2).BytesFromHost();
  }
  void TearDown() override {
    outportb(0x21, inportb(0x21) | 0x08);
    outportb(kBase + 1, 0);
    setvect(0x0B, nullptr);
    BoardTest::TearDown();
  }
  uint64_t Reads() { return pcplat::Com(2).ReadsFromHost() - reads0_; }
  uint64_t Bytes() { return pcplat::Com(2).BytesFromHost() - bytes0_; }
  uint64_t reads0_ = 0, bytes0_ = 0;
};

TEST_P(ChunkTest, AHandledLineIsReadInChunks) {
  outportb(kBase + 1, 0x01);  // received data
  const std::string screen(4000, 'x');
  Send(screen.data(), screen.size());
  ASSERT_TRUE(Eventually([] { return received.load() == 4000; }));
  // A read for each FIFO's worth would be 250 (4000 for a chip without one).
  EXPECT_LE(Reads(), 20u);
}

TEST_P(ChunkTest, ALineNobodyReadsKeepsItsCharactersUntilTheHandlerComes) {
  const std::string text(100, 'y');
  Send(text.data(), text.size());
  ASSERT_TRUE(Eventually([] { return inportb(0x2FD) & 0x01; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_LE(Bytes(), GetParam() == pcplat::UartKind::U16550A ? 16u : 1u)
      << "taken from the host beyond what the receiver holds";
  outportb(kBase + 1, 0x01);  // now the handler empties it
  EXPECT_TRUE(Eventually([] { return received.load() == 100; }));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChunkTest,
                         ::testing::Values(pcplat::UartKind::U16550A, pcplat::UartKind::U16450),
                         [](const auto& info) {
                           return std::string(info.param == pcplat::UartKind::U16550A ? "Fifo"
                                                                                      : "NoFifo");
                         });

}  // namespace
