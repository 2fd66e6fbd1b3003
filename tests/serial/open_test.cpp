// Taking the port over and giving it back, on the UART model.
#include <cstdio>

#include "interrupts.h"
#include "iobus.h"
#include "link_fixture.h"

namespace {

// What the terminal program left behind: 19200 bits/s, 7 data bits, even parity, 1 stop bit.
void TerminalProgramSets19200_7E1() {
  // 0x9A is 0x1A with bit 7 set, which turns 0x3F8 and 0x3F9 into the low and high divisor bytes.
  // Divisor 6 gives 115200 / 6 = 19200. Writing 0x1A last clears the bit, so the two ports are
  // data and interrupt enable again.
  outportb(0x3FB, 0x9A);
  outportb(0x3F8, 6);
  outportb(0x3F9, 0);
  outportb(0x3FB, 0x1A);
}

using OpenTest = LinkTest;

TEST_F(OpenTest, Baud0KeepsTheLineAndLeavesDtrRaised) {
  TerminalProgramSets19200_7E1();
  InitModem();
  EXPECT_EQ(Async[0].Open_Flag, 1);
  EXPECT_EQ(Chip().Divisor(), 6);
  EXPECT_EQ(Chip().Lcr(), 0x1A);
  // 0x0B is DTR, RTS and OUT2; on a PC, OUT2 lets the UART's interrupt through to the interrupt
  // controller.
  EXPECT_EQ(Chip().Mcr(), 0x0B);
  // Received data (0x01) and line status (0x04) interrupts only; the transmit interrupt stays off.
  EXPECT_EQ(Chip().Ier(), 0x05);
  CloseModem();
  EXPECT_EQ(Chip().Divisor(), 6);
  EXPECT_EQ(Chip().Lcr(), 0x1A);
  EXPECT_TRUE(Chip().Mcr() & 0x01) << "DTR dropped";
  EXPECT_EQ(Chip().Ier(), 0);
}

TEST_F(OpenTest, Baud9600ProgramsTheLineAndDropsTheModemLinesAtClose) {
  TerminalProgramSets19200_7E1();
  // Vector 0x0C belongs to IRQ 4, COM1's line; bit 4 (0x10) of port 0x21 masks it.
  InterruptHandler before = getvect(0x0C);
  uint8_t maskBefore = inportb(0x21);
  Baud = 9600;
  InitModem();
  // 115200 / 12 = 9600, and line control 0x03 below is 8 data bits, no parity, 1 stop bit.
  EXPECT_EQ(Chip().Divisor(), 12);
  EXPECT_EQ(Chip().Lcr(), 0x03);
  EXPECT_EQ(getvect(0x0C), &Async_Int0);
  EXPECT_EQ(inportb(0x21) & 0x10, 0) << "IRQ 4 still masked";
  EXPECT_EQ(CloseModemOnError, &CloseModem);
  CloseModem();
  EXPECT_EQ(Chip().Mcr(), 0);
  EXPECT_EQ(getvect(0x0C), before);
  // Closing leaves IRQ 4 masked even if it was open before; the other mask bits must be as they
  // were.
  EXPECT_EQ(inportb(0x21), maskBefore | 0x10);
  EXPECT_EQ(CloseModemOnError, nullptr);
}

TEST_F(OpenTest, SavedVectorComesBackExactly) {
  InterruptHandler theirs = [] {};
  setvect(0x0C, theirs);
  InitModem();
  EXPECT_NE(Async[0].Save_Segment, 0);
  CloseModem();
  EXPECT_EQ(getvect(0x0C), theirs);
  // Clears the vector so this test's handler does not stay in place for later tests.
  setvect(0x0C, nullptr);
}

struct ChipCase {
  pcplat::UartKind kind;
  uint8_t fcr;  // the last value written to the FIFO control register
  bool fifo;
};

// Replaces the base SetUp, which would attach a 16550A whatever the parameter says.
class ChipKindTest : public LinkTest, public ::testing::WithParamInterface<ChipCase> {
  void SetUp() override { Attach(GetParam().kind); }
};

TEST_P(ChipKindTest, FifosOnlyWhereTheyWork) {
  InitModem();
  EXPECT_EQ(Chip().LastFcr(), GetParam().fcr);
  EXPECT_EQ(Chip().FifoOn(), GetParam().fifo);
  SendFromGame("ok");
  ASSERT_TRUE(RingHolds(2));
  char c;
  EXPECT_EQ(Async_Receive(0, &c), 1);
  EXPECT_EQ(c, 'o');
}

// 0x87 enables and clears both FIFOs with a receive trigger of 8 bytes. The plain 16550 has FIFOs
// that do not work properly, so it is treated like the chips without any.
INSTANTIATE_TEST_SUITE_P(Kinds, ChipKindTest,
                         ::testing::Values(ChipCase{pcplat::UartKind::U8250, 0, false},
                                           ChipCase{pcplat::UartKind::U16450, 0, false},
                                           ChipCase{pcplat::UartKind::U16550, 0, false},
                                           ChipCase{pcplat::UartKind::U16550A, 0x87, true}));

struct FailCase {
  const char* line;  // what ZDH_COMn names
  int port;
  const char* message;
};

class InitModemFails : public ::testing::TestWithParam<FailCase> {};

TEST_P(InitModemFails, ReportsThePortAndEndsWithStatus1) {
  // This style starts the test program afresh for the child, rather than forking on from a process
  // that may have several threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const FailCase& c = GetParam();
  EXPECT_EXIT(
      {
        dup2(2, 1);  // the messages go to standard output
        setenv("ZDH_COM2", c.line, 1);
        pcplat::Com(2).Detach();
        Port = static_cast<int16_t>(c.port);
        Baud = 0;
        InitModem();
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), c.message);
}

// The messages are matched as regular expressions. Ports 5 and 0 show that an unusable number is
// still reported as given.
INSTANTIATE_TEST_SUITE_P(
    Cases, InitModemFails,
    ::testing::Values(
        FailCase{"/nonexistent/tty", 2,
                 "Error opening COM2\nRunning ZDH.BAT to set the correct COM port number may solve"},
        FailCase{"unix:/nonexistent/socket", 2, "Error opening COM2\n"},
        FailCase{"/nonexistent/tty", 5, "Error opening COM5\n"},
        FailCase{"/nonexistent/tty", 0, "Error opening COM0\n"}));

}  // namespace
