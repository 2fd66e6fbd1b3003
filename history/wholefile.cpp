#include "wholefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

bool ReadWhole(const std::string& name, std::string& out, std::size_t limit) {
  out.clear();
  // Opened without waiting (a FIFO or a device would hold the open), and read only when it
  // is a plain file.
  int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const std::size_t expected = static_cast<std::size_t>(st.st_size);
  out.resize((expected < limit ? expected : limit) + 1);
  std::size_t have = 0;
  bool good = true;
  while (have <= limit) {
    if (have == out.size()) out.resize(out.size() * 2);
    const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      good = n == 0;
      break;
    }
    have += static_cast<std::size_t>(n);
  }
  const int error = errno;
  ::close(fd);
  out.resize(have);
  errno = error;
  return good;
}
