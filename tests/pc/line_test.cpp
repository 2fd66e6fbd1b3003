// Host lines by name: sockets both ways, and names that cannot be opened.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "hostline.h"

namespace {

// Sends "hi" over the line, answers "ok" from the accepted side, reads it back.
void BothWays(lineplat::HostLine& line, int accepted) {
  ASSERT_TRUE(line.Write('h'));
  ASSERT_TRUE(line.Write('i'));
  char buf[2];
  ASSERT_EQ(read(accepted, buf, 2), 2);
  EXPECT_EQ(std::string(buf, 2), "hi");
  ASSERT_EQ(write(accepted, "ok", 2), 2);
  std::string got;
  // A stream may hand over the two bytes in separate pieces, so this reads until both are in. Each
  // wait ends after 30 seconds, so a silent line fails the test instead of hanging it.
  while (got.size() < 2) {
    struct pollfd p{line.Fd(), POLLIN, 0};
    ASSERT_GT(poll(&p, 1, 30000), 0);
    uint8_t b[4];
    long n = line.Read(b, sizeof b);
    ASSERT_GE(n, 0);
    got.append(reinterpret_cast<char*>(b), static_cast<size_t>(n));
  }
  EXPECT_EQ(got, "ok");
  lineplat::LineFormat f;
  EXPECT_FALSE(line.GetFormat(f)) << "a socket has no speed";
}

TEST(HostLine, Tcp) {
  int srv = socket(AF_INET, SOCK_STREAM, 0);
  // The braces zero the port, so bind picks a free one; getsockname then tells which, for the name
  // to open.
  struct sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(srv, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(srv, 1), 0);
  socklen_t len = sizeof a;
  getsockname(srv, reinterpret_cast<sockaddr*>(&a), &len);
  std::string error;
  auto line = lineplat::OpenHostLine("tcp:127.0.0.1:" + std::to_string(ntohs(a.sin_port)), &error);
  ASSERT_TRUE(line) << error;
  // Accepting after the open works in one thread because the kernel completes the connection from
  // the listen queue; listen therefore has to come before the open.
  int acc = accept(srv, nullptr, nullptr);
  BothWays(*line, acc);
  close(acc);
  close(srv);
}

TEST(HostLine, Unix) {
  // An array and not a pointer to a literal, since mkdtemp writes the unique name over the X's.
  // The fresh directory also ensures that bind finds no old socket at the path.
  char dir[] = "/tmp/zdline.XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  std::string path = std::string(dir) + "/sock";
  int srv = socket(AF_UNIX, SOCK_STREAM, 0);
  struct sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
  ASSERT_EQ(bind(srv, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(srv, 1), 0);
  std::string error;
  auto line = lineplat::OpenHostLine("unix:" + path, &error);
  ASSERT_TRUE(line) << error;
  int acc = accept(srv, nullptr, nullptr);
  BothWays(*line, acc);
  close(acc);
  close(srv);
  // Closing a Unix socket leaves its name in the file system, and rmdir takes only an empty
  // directory.
  unlink(path.c_str());
  rmdir(dir);
}

// A stream line has its carrier until a read finds the other side gone (a pty hung up alike).
TEST(HostLine, TheCarrierDropsWhenTheOtherSideHasGone) {
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  auto line = lineplat::AdoptHostLine(sv[1]);
  // Nothing has been read yet, and the carrier already stands.
  EXPECT_EQ(line->ModemStatus() & lineplat::kDcd, lineplat::kDcd);
  close(sv[0]);
  struct pollfd p{line->Fd(), POLLIN, 0};
  // The end of a stream also counts as readable, so poll wakes although no byte was sent.
  ASSERT_GT(poll(&p, 1, 30000), 0);
  uint8_t b[4];
  // The line reports the end as -1, where the system's own read gives 0. This read is also what
  // lowers the carrier checked next.
  EXPECT_EQ(line->Read(b, sizeof b), -1);
  EXPECT_EQ(line->ModemStatus() & lineplat::kDcd, 0);
  // Comparing with the whole mask demands both signals: losing the carrier must not take CTS or
  // DSR along.
  EXPECT_EQ(line->ModemStatus() & (lineplat::kCts | lineplat::kDsr), lineplat::kCts | lineplat::kDsr);
}

class BadName : public ::testing::TestWithParam<const char*> {};

TEST_P(BadName, FailsWithAReason) {
  std::string error;
  EXPECT_FALSE(lineplat::OpenHostLine(GetParam(), &error));
  EXPECT_FALSE(error.empty());
}

// In order: a device that does not exist, one that exists but is no serial line, an address
// without a port, an empty port, a socket in a missing directory, and an empty path.
INSTANTIATE_TEST_SUITE_P(Names, BadName,
                         ::testing::Values("/nonexistent/ttyS9", "/dev/null", "tcp:nohostport",
                                           "tcp:127.0.0.1:", "unix:/nonexistent/dir/sock",
                                           "unix:"));

}  // namespace
