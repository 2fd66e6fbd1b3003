// The receive ring filled by the interrupt handler while nobody reads.
#include "clock.h"
#include "link_fixture.h"

namespace {

using RingTest = LinkTest;

// Values stop at 250, so the 0xFF overflow mark cannot pass for data. As 251 does not divide
// 32000, a slip by a whole ring would show too.
uint8_t Pattern(size_t i) { return static_cast<uint8_t>(i % 251); }

TEST_F(RingTest, HoldsOneLessThanItsSizeThenLosesTheOldestAndMarksTheNext) {
  InitModem();
  std::string bytes;
  for (size_t i = 0; i < 32000; ++i) bytes += static_cast<char>(Pattern(i));

  SendFromGame(bytes.substr(0, 31999));
  ASSERT_TRUE(RingHolds(31999));
  EXPECT_EQ(Async[0].Buffer_Overflow.load(), 0);

  // The 32000th byte finds the ring full: byte 0 is dropped and byte 1 becomes the mark, so the
  // count stays at 31999.
  SendFromGame(bytes.substr(31999));
  ASSERT_TRUE(Eventually([] { return Async[0].Buffer_Overflow.load() == 1; }));
  EXPECT_EQ(Async[0].Buffer_Used.load(), 31999);

  char c;
  EXPECT_EQ(Async_Receive(0, &c), 0xFF) << "the mark reads with every status bit set";
  EXPECT_EQ(static_cast<uint8_t>(c), 0xFF);
  // Starts at 2 because byte 0 is lost and the mark stood in for byte 1.
  for (size_t i = 2; i < 32000; ++i) {
    ASSERT_EQ(Async_Receive(0, &c), 1) << "entry " << i;
    ASSERT_EQ(static_cast<uint8_t>(c), Pattern(i)) << "entry " << i;
  }
  EXPECT_EQ(Async_Receive(0, &c), 0);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(Async[0].MaxBufferUsed, 31999);
}

TEST_F(RingTest, ReadingWhileTheHandlerWritesLosesNothing) {
  InitModem();
  const size_t total = 300000;
  // Writes from its own thread, since write blocks once the socket is full and the ring must be
  // read meanwhile.
  std::thread game([&] {
    std::string chunk;
    for (size_t i = 0; i < total; ++i) chunk += static_cast<char>(Pattern(i));
    SendFromGame(chunk);
  });
  size_t got = 0;
  bool inOrder = true;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (got < total && std::chrono::steady_clock::now() < end) {
    char c;
    // An overflow mark does not return 1 either, so it is skipped and leaves got short of total.
    if (Async_Receive(0, &c) != 1) {
      std::this_thread::yield();  // keep reading: a sleeping reader could let the ring fill
      continue;
    }
    if (static_cast<uint8_t>(c) != Pattern(got)) inOrder = false;
    ++got;
  }
  game.join();
  EXPECT_EQ(got, total);
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(Async[0].Buffer_Overflow.load(), 0);
  EXPECT_EQ(Async[0].Buffer_Used.load(), 0);
}

// The game pours a long listing at once while the driver pauses between two keys: the
// line brings it as a line would, and the ring never overflows.
TEST_F(RingTest, AListingPouredDuringAPauseBetweenKeysLosesNothing) {
  InitModem();
  const size_t total = 100000;  // three rings full
  std::string listing;
  for (size_t i = 0; i < total; ++i) listing += static_cast<char>(Pattern(i));
  std::thread game([&] { SendFromGame(listing); });
  delay(100);  // SendString's wait before a space, on the real clock
  size_t got = 0;
  bool inOrder = true;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (got < total && std::chrono::steady_clock::now() < end) {
    char c;
    if (Async_Receive(0, &c) != 1) {
      IdlePause();
      continue;
    }
    if (static_cast<uint8_t>(c) != Pattern(got)) inOrder = false;
    ++got;
  }
  game.join();
  EXPECT_EQ(got, total);
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(Async[0].Buffer_Overflow.load(), 0);
}

TEST_F(RingTest, ReceiveErrorsTravelWithTheCharacter) {
  InitModem();
  // Fed straight into the chip, because a socket carries bytes but no line errors.
  Chip().WireReceive('x', 0x08);  // framing error
  ASSERT_TRUE(RingHolds(1));
  char c;
  int r = Async_Receive(0, &c);
  EXPECT_EQ(c, 'x');
  // Bit 0 says a character was there, and 0x08 is the framing error kept with it.
  EXPECT_EQ(r & 0x09, 0x09);
}

}  // namespace
