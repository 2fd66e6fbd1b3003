// COM1 on a socket pair: the test holds the far end, the PC's UART the near one.
#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "async.h"
#include "comport.h"
#include "hostline.h"
#include "modem.h"
#include "zdhinout.h"

// Waits (in real time, generously) until cond holds.
inline bool Eventually(const std::function<bool()>& cond, int seconds = 30) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // One last look after the deadline, so a condition that came true during the final sleep still
  // counts.
  return cond();
}

class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override { Attach(pcplat::UartKind::U16550A); }

  // Prepares the port but does not open it; tests call InitModem themselves, after changing Baud
  // if they need to. When a line is passed in, peer_ stays -1, so SendFromGame has nothing to
  // write to.
  void Attach(pcplat::UartKind kind, std::unique_ptr<lineplat::HostLine> line = nullptr) {
    pcplat::Com(1).SetKind(kind);
    if (!line) {
      int sv[2];
      ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
      peer_ = sv[0];
      line = lineplat::AdoptHostLine(sv[1]);
    }
    pcplat::Com(1).Attach(std::move(line));
    Port = 1;
    Baud = 0;
  }

  void TearDown() override {
    // Also runs after tests that closed the port themselves, so CloseModem must bear a second
    // call. It comes before Detach, while the line is still there.
    CloseModem();
    pcplat::Com(1).Detach();
    if (peer_ >= 0) close(peer_);
    peer_ = -1;
    FileOutOn = 0;
  }

  void SendFromGame(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = write(peer_, bytes.data() + done, bytes.size() - done);
      ASSERT_GT(n, 0);
      done += static_cast<size_t>(n);
    }
  }

  // Waits until the ring holds n characters.
  bool RingHolds(unsigned n) {
    // Tests for the exact count, so it must be called before anything is read from the ring.
    return Eventually([&] { return Async[0].Buffer_Used.load() == n; });
  }

  pcplat::Uart& Chip() { return pcplat::Com(1).Chip(); }

  int peer_ = -1;
};
