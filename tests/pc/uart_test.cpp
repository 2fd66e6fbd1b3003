// UART registers as the driver and terminal programs see them.
#include "board_fixture.h"

namespace {

using UartTest = BoardTest;

TEST_F(UartTest, DivisorLatchSitsBehindDlab) {
  // 0x83 is DLAB (0x80) plus 8 data bits (0x03). While DLAB is set, the first two ports hold the
  // divisor, here 0x000C = 12.
  outportb(kBase + 3, 0x83);
  outportb(kBase, 0x0C);
  outportb(kBase + 1, 0x00);
  EXPECT_EQ(inportb(kBase), 0x0C);
  outportb(kBase + 3, 0x03);
  outportb(kBase + 1, 0x05);  // now the interrupt enable register
  EXPECT_EQ(inportb(kBase + 1), 0x05);
  // The 0x05 must not have reached the divisor's high byte, which would make it 0x050C = 1292.
  EXPECT_EQ(pcplat::Com(2).Chip().Divisor(), 12);
}

TEST_F(UartTest, ReceivedDataLineStatusAndOverrun) {
  // Enables received data (0x01) and line status (0x04), so that either can show as the pending
  // interrupt.
  outportb(kBase + 1, 0x05);
  EXPECT_EQ(inportb(kBase + 2) & 0x0F, 0x01);
  pcplat::Uart& u = pcplat::Com(2).Chip();
  // WireReceive puts the byte straight into the chip, so the registers can be read at once without
  // waiting for the socket.
  u.WireReceive('a');
  EXPECT_EQ(inportb(kBase + 2) & 0x0F, 0x04);
  u.WireReceive('b');  // no FIFO: the holding register is overwritten
  EXPECT_EQ(inportb(kBase + 2) & 0x0F, 0x06) << "line status comes first";
  uint8_t lsr = inportb(kBase + 5);
  // 0x63 is 0x01 + 0x02 + 0x20 + 0x40; the last two are the empty holding and shift registers.
  EXPECT_EQ(lsr & 0x63, 0x63);  // data ready, overrun, transmitter empty
  EXPECT_EQ(inportb(kBase + 5) & 0x02, 0) << "reading the status clears the overrun";
  EXPECT_EQ(inportb(kBase), 'b');
  EXPECT_EQ(inportb(kBase + 5) & 0x01, 0);
}

struct KindCase {
  pcplat::UartKind kind;
  uint8_t scratch;  // what the scratch register reads after 0x55
  uint8_t iirTop;   // IIR bits 7-6 after 0xCF to the FIFO control register
};

class KindTest : public BoardTest, public ::testing::WithParamInterface<KindCase> {
  // Does not call the base SetUp, so COM2 is attached once, as the kind under test.
  void SetUp() override { AttachCom2(GetParam().kind); }
};

TEST_P(KindTest, ScratchAndFifoBits) {
  outportb(kBase + 7, 0x55);
  EXPECT_EQ(inportb(kBase + 7), GetParam().scratch);
  outportb(kBase + 2, 0xCF);
  // Bit 0 set means no interrupt is pending: a 16550A reads 0xC0 | 0x01 = 0xC1.
  EXPECT_EQ(inportb(kBase + 2), GetParam().iirTop | 0x01);
  outportb(kBase + 2, 0);
  EXPECT_EQ(inportb(kBase + 2), 0x01);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindTest,
                         ::testing::Values(KindCase{pcplat::UartKind::U8250, 0xFF, 0x00},
                                           KindCase{pcplat::UartKind::U16450, 0x55, 0x00},
                                           KindCase{pcplat::UartKind::U16550, 0x55, 0x80},
                                           KindCase{pcplat::UartKind::U16550A, 0x55, 0xC0}));

TEST_F(UartTest, FifoInterruptsAtTriggerOrAfterAQuietSpell) {
  outportb(kBase + 2, 0x87);  // FIFOs on, 8-byte trigger
  outportb(kBase + 1, 0x01);
  pcplat::Uart& u = pcplat::Com(2).Chip();
  // Seven bytes, one short of the trigger.
  for (char c : std::string("1234567")) u.WireReceive(static_cast<uint8_t>(c));
  EXPECT_EQ(inportb(kBase + 2), 0xC1) << "below the trigger nothing is requested";
  u.WireIdle();
  EXPECT_EQ(inportb(kBase + 2), 0xCC) << "character time-out";
  EXPECT_EQ(inportb(kBase), '1');
  // One of the seven was read, so these five make 6 + 5 = 11. That passes the trigger of 8 and
  // leaves 5 of the 16 places free.
  for (char c : std::string("89ABC")) u.WireReceive(static_cast<uint8_t>(c));
  EXPECT_EQ(inportb(kBase + 2), 0xC4);
  EXPECT_EQ(u.Room(), 16u - 11u);
}

TEST(UartKindName, Parses) {
  pcplat::UartKind k = pcplat::UartKind::U8250;
  EXPECT_TRUE(pcplat::ParseUartKind("16550A", k));
  EXPECT_EQ(k, pcplat::UartKind::U16550A);
  EXPECT_TRUE(pcplat::ParseUartKind("8250", k));
  EXPECT_EQ(k, pcplat::UartKind::U8250);
  EXPECT_FALSE(pcplat::ParseUartKind("16750", k));
  EXPECT_FALSE(pcplat::ParseUartKind(nullptr, k));
}

TEST(NoLine, PortWithoutAStreamHasNoUart) {
  pcplat::Com(4).Attach(nullptr);
  // These are COM4's interrupt identification and line status registers, at 0x2E8 + 2 and + 5.
  // With no line attached they read 0xFF, as an empty bus does.
  EXPECT_EQ(inportb(0x2EA), 0xFF);
  EXPECT_EQ(inportb(0x2ED), 0xFF);
  pcplat::Com(4).Detach();
}

}  // namespace
