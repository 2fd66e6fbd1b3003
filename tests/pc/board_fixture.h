// COM2 of the board on a socket pair; the test plays the far end.
#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "comport.h"
#include "iobus.h"

// Polls a condition until it holds or time runs out, and gives each test COM2 wired to one end of
// a socket pair. The test writes into the other end, peer_, and works the port through its
// registers. SetUp attaches the line before the test body; TearDown detaches it and closes peer_.
inline bool Eventually(const std::function<bool()>& cond, int seconds = 30) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // One last look, so a condition met during the final sleep still counts.
  return cond();
}

class BoardTest : public ::testing::Test {
 protected:
  static constexpr uint16_t kBase = 0x2F8;  // COM2, IRQ 3
  void AttachCom2(pcplat::UartKind kind) {
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    peer_ = sv[0];
    pcplat::Com(2).SetKind(kind);
    // sv[1] is handed over here, so TearDown closes only peer_.
    pcplat::Com(2).Attach(lineplat::AdoptHostLine(sv[1]));
  }
  void SetUp() override { AttachCom2(pcplat::UartKind::U16550A); }
  void TearDown() override {
    pcplat::Com(2).Detach();
    if (peer_ >= 0) close(peer_);
  }
  void Send(const char* bytes, size_t n) { ASSERT_EQ(write(peer_, bytes, n), static_cast<ssize_t>(n)); }
  int peer_ = -1;
};
