/*
 * Runs the receipt command with its output on a pipe and keeps the few lines worth handing on.
 * ReceiptNotices starts the child, reads the pipe to its end, reaps the child and passes the text
 * to NoticeLines. The pipe is drained before the wait, since a child blocked on a full pipe would
 * never end.
 */
#include "phasereceipt.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "programs.h"

namespace zdproxy {

namespace {
constexpr std::size_t kMostBytes = 1 << 20;  // a receipt is a few lines per order
}  // namespace

std::vector<std::string> NoticeLines(const std::string& printed) {
  std::vector<std::string> all, out;
  std::istringstream in(printed);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) all.push_back(line);
  }
  // The last line is picked by index, so one that also starts with "Not taken: " is added once.
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].rfind("Not taken: ", 0) == 0 || i + 1 == all.size()) out.push_back(all[i]);
  return out;
}

bool ReceiptNotices(const std::string& zdhinout, std::vector<std::string>* lines, std::string* error) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    *error = std::string("no pipe for the receipt: ") + std::strerror(errno);
    return false;
  }
  const int none = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  pid_t pid = StartProgram({zdhinout, "receipt"}, {}, error, ChildStdio{none, fds[1], none});
  if (none >= 0) ::close(none);
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return false;
  }
  std::string printed;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n > 0) {
      // Past the limit, output is still read but dropped, so the child can finish writing.
      if (printed.size() < kMostBytes) printed.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(fds[0]);
  int st = 0;
  while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {}
  *lines = NoticeLines(printed);
  if (lines->empty()) {
    *error = "zdhinout receipt printed nothing";
    return false;
  }
  return true;
}

}  // namespace zdproxy
