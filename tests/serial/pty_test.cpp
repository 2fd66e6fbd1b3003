// The link over a real pty pair: bytes both ways, and the tty settings the driver leaves.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>

#include "link_fixture.h"

namespace {

class PtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slaveName_ = ptsname(master_);
    // Held open all along, as the terminal program holds the port.
    slave_ = open(slaveName_.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
    struct termios t{};
    ASSERT_EQ(tcgetattr(slave_, &t), 0);
    cfsetispeed(&t, B19200);
    cfsetospeed(&t, B19200);
    // A pty keeps its speed but always reads 8 data bits without parity, so the format
    // kept by a takeover is checked on the UART model instead.
    t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8 | CSTOPB | HUPCL;
    ASSERT_EQ(tcsetattr(slave_, TCSANOW, &t), 0);
    setenv("ZDH_COM1", slaveName_.c_str(), 1);
    pcplat::Com(1).SetKind(pcplat::UartKind::U16550A);
    pcplat::Com(1).Detach();  // the next use opens ZDH_COM1
    Port = 1;
  }
  void TearDown() override {
    CloseModem();
    pcplat::Com(1).Detach();
    unsetenv("ZDH_COM1");
    close(slave_);
    close(master_);
  }

  struct termios Now() {
    struct termios t{};
    EXPECT_EQ(tcgetattr(slave_, &t), 0);
    return t;
  }

  std::string ReadMaster(size_t n) {
    std::string got;
    while (got.size() < n) {
      struct pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 30000) <= 0) break;
      char buf[64];
      ssize_t k = read(master_, buf, std::min(sizeof buf, n - got.size()));
      if (k <= 0) break;
      got.append(buf, static_cast<size_t>(k));
    }
    return got;
  }

  std::string Receive(size_t n) {
    std::string got;
    Eventually([&] {
      char c;
      while (AsyncReceive(&c)) got += c;
      return got.size() >= n;
    });
    return got;
  }

  int master_ = -1, slave_ = -1;
  std::string slaveName_;
};

TEST_F(PtyTest, Baud0KeepsSpeedAndFormatAndBytesFlowBothWays) {
  Baud = 0;
  InitModem();
  struct termios t = Now();
  EXPECT_EQ(cfgetospeed(&t), B19200);
  EXPECT_TRUE(t.c_cflag & CSTOPB);
  EXPECT_FALSE(t.c_cflag & HUPCL) << "held with HUPCL set";
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));
  EXPECT_FALSE(t.c_iflag & ICRNL);

  ASSERT_EQ(write(master_, "MAIN MENU:\r\n", 12), 12);
  EXPECT_EQ(Receive(12), "MAIN MENU:\r\n");
  SendString("o;7\r");
  EXPECT_EQ(ReadMaster(5), "o; 7\r");

  CloseModem();
  pcplat::Com(1).Detach();
  t = Now();
  EXPECT_EQ(cfgetospeed(&t), B19200);
  EXPECT_TRUE(t.c_cflag & HUPCL) << "given back without HUPCL";
}

TEST_F(PtyTest, Baud9600SetsTheTtySpeedAndFormat) {
  Baud = 9600;
  InitModem();
  struct termios t = Now();
  EXPECT_EQ(cfgetospeed(&t), B9600);
  EXPECT_EQ(cfgetispeed(&t), B9600);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_FALSE(t.c_cflag & PARENB);
  EXPECT_FALSE(t.c_cflag & CSTOPB);

  SendStringFast("x");
  EXPECT_EQ(ReadMaster(1), "x");
  ASSERT_EQ(write(master_, "->", 2), 2);
  EXPECT_EQ(Receive(2), "->");
  CloseModem();
}

}  // namespace
