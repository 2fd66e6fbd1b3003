// The idle wait: over as soon as a key comes or a device raises an interrupt.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "clock.h"
#include "conio.h"

namespace {

// Keys that come through a pipe the test writes to.
class PipeKeys : public dosplat::Keyboard {
 public:
  PipeKeys() { EXPECT_EQ(pipe(fds_), 0); }
  ~PipeKeys() override {
    close(fds_[0]);
    close(fds_[1]);
  }
  bool Hit() override { return false; }
  int Get() override { return 27; }
  int WaitFd() override { return fds_[0]; }
  void Press() { EXPECT_EQ(write(fds_[1], "k", 1), 1); }

 private:
  int fds_[2];
};

// How long IdleWait(20 s) lasted while `cause` ran on another thread after 20 ms.
template <typename Cause>
std::chrono::steady_clock::duration IdleAgainst(Cause cause) {
  IdleWait(0);  // a wake left by an earlier test is seen
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    cause();
  });
  auto start = std::chrono::steady_clock::now();
  IdleWait(20000);
  auto waited = std::chrono::steady_clock::now() - start;
  other.join();
  return waited;
}

TEST(IdleWait, EndsWhenAKeyComes) {
  PipeKeys keys;
  dosplat::InstallKeyboard(&keys);
  auto waited = IdleAgainst([&] { keys.Press(); });
  dosplat::InstallKeyboard(nullptr);
  EXPECT_GE(waited, std::chrono::milliseconds(15)) << "the wait did not wait";
  EXPECT_LT(waited, std::chrono::seconds(10)) << "the wait ran to its end";
}

TEST(IdleWait, EndsWhenADeviceWakesTheProgram) {
  PipeKeys keys;  // a keyboard that stays quiet
  dosplat::InstallKeyboard(&keys);
  auto waited = IdleAgainst([] { dosplat::WakeIdle(); });
  dosplat::InstallKeyboard(nullptr);
  EXPECT_GE(waited, std::chrono::milliseconds(15)) << "the wait did not wait";
  EXPECT_LT(waited, std::chrono::seconds(10)) << "the wait ran to its end";
}

TEST(IdleWait, OnTheVirtualClockItIsAPauseOfItsLength) {
  dosplat::VirtualClock clock;
  dosplat::InstallClock(&clock);
  IdleWait(10);
  dosplat::InstallClock(nullptr);
  EXPECT_EQ(clock.Millis(), 10u);
}

}  // namespace
