// SendString's pacing, measured on the virtual clock as each byte reaches the line.
#include <fcntl.h>

#include <mutex>
#include <vector>

#include "clock.h"
#include "keystrokes.h"
#include "link_fixture.h"

namespace {

struct Sent {
  uint64_t ms;
  char byte;
  bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Sent& s) {
  return os << "{" << s.ms << "," << static_cast<int>(s.byte) << "}";
}

// A line that notes the clock's time of every byte sent.
class RecordingLine : public lineplat::HostLine {
 public:
  // Takes ownership of the descriptor, which the destructor closes. The bytes sent go only to the
  // vector, so nothing reaches the socket.
  explicit RecordingLine(int fd) : fd_(fd) { fcntl(fd_, F_SETFL, O_NONBLOCK); }
  ~RecordingLine() override { close(fd_); }
  int Fd() const override { return fd_; }
  long Read(uint8_t*, size_t) override { return 0; }
  bool Write(uint8_t byte) override {
    std::lock_guard<std::mutex> lock(m);
    sent.push_back({dosplat::CurrentClock().Millis(), static_cast<char>(byte)});
    return true;
  }
  std::mutex m;
  std::vector<Sent> sent;

 private:
  int fd_;
};

class SendStringTest : public LinkTest {
 protected:
  void SetUp() override {
    dosplat::InstallClock(&clock_);
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    peer_ = sv[0];
    // The raw pointer is taken before the move because the tests read the bytes after Attach has
    // been given the line.
    auto line = std::make_unique<RecordingLine>(sv[1]);
    line_ = line.get();
    Attach(pcplat::UartKind::U16550A, std::move(line));
    InitModem();
    // Taken after InitModem, so any time the setup spends on the virtual clock is left out of the
    // results.
    start_ = clock_.Millis();
  }
  void TearDown() override {
    // The base class takes the link down while the virtual clock is still installed. The clock is
    // then uninstalled before the fixture destroys it.
    LinkTest::TearDown();
    dosplat::InstallClock(nullptr);
  }
  std::vector<Sent> SentSinceStart() {
    std::vector<Sent> out = line_->sent;
    for (Sent& s : out) s.ms -= start_;
    return out;
  }
  dosplat::VirtualClock clock_;
  RecordingLine* line_ = nullptr;
  uint64_t start_ = 0;
};

// The seven characters become nine bytes, since a space follows each semicolon. Nine bytes at 20
// ms make 180 ms, the last 20 ms coming after the Return at 160.
TEST_F(SendStringTest, FleetOrderGetsSpacesAfterSemicolonsAnd180MsOfWaits) {
  char text[32];
  std::snprintf(text, sizeof text, "c;r;%d\r", 12);
  SendString(text);
  std::vector<Sent> want = {{0, 'c'},   {20, ';'},  {40, ' '},  {60, 'r'},  {80, ';'},
                            {100, ' '}, {120, '1'}, {140, '2'}, {160, '\r'}};
  EXPECT_EQ(SentSinceStart(), want);
  EXPECT_EQ(clock_.Millis() - start_, 180u);
}

struct PaceCase {
  const char* text;
  std::vector<Sent> sent;
  uint64_t total;
};

class PaceTest : public SendStringTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(PaceTest, Rules) {
  SendString(GetParam().text);
  EXPECT_EQ(SentSinceStart(), GetParam().sent);
  EXPECT_EQ(clock_.Millis() - start_, GetParam().total);
}

// In "a b" the second byte is due at 20 ms, and the 100 ms wait before a space moves it to 120.
// The "~" sends no byte, and its pause puts the Return at 420.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaceTest,
    ::testing::Values(
        PaceCase{"a b", {{0, 'a'}, {120, ' '}, {140, 'b'}}, 160},  // a space waits 100 ms first
        PaceCase{"~!", {{420, '\r'}}, 440},                        // "~" pauses, "!" is Enter
        PaceCase{"", {}, 0}));

// The preview of the output phase counts the bytes and the time of each keystroke string as
// SendString types it.
TEST_F(SendStringTest, ThePreviewsCountOfBytesAndTimeIsSendStringsOwn) {
  for (const char* text : {"c;r;12\r", "o;4;6;12;9;\r", "Y \r", "\r Y\r ", " 6\r", "~a!", "a;;b", ""}) {
    SCOPED_TRACE(text);
    // The clock runs on through the loop, so both the bytes and the starting time are taken afresh
    // for every string.
    line_->sent.clear();
    const uint64_t before = clock_.Millis();
    SendString(text);
    std::string bytes;
    for (const Sent& s : line_->sent) bytes += s.byte;
    EXPECT_EQ(bytes, ReceivedKeys(text));
    EXPECT_EQ(static_cast<long>(bytes.size()), KeystrokeCount(text));
    EXPECT_EQ(static_cast<long>(clock_.Millis() - before), PacingMs(text));
  }
}

TEST_F(SendStringTest, FastSendsEverythingAsItIsWithoutWaiting) {
  SendStringFast("Try it!; ~");
  std::string bytes;
  for (const Sent& s : SentSinceStart()) {
    EXPECT_EQ(s.ms, 0u);
    bytes += s.byte;
  }
  EXPECT_EQ(bytes, "Try it!; ~");
}

}  // namespace
