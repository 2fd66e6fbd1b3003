/*
 * Opens a stdio stream in the order open, flock, truncate, fdopen, so a refused deny mode leaves
 * the file's contents alone.
 */
#include "share.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::FILE* _fsopen(const char* name, const char* mode, int shflag) {
  const bool update = std::strchr(mode, '+') != nullptr;
  int flags = O_CLOEXEC;
  switch (mode[0]) {
    case 'r': flags |= update ? O_RDWR : O_RDONLY; break;
    case 'w': flags |= (update ? O_RDWR : O_WRONLY) | O_CREAT; break;
    case 'a': flags |= (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: errno = EINVAL; return nullptr;
  }
  const int fd = ::open(name, flags, 0666);
  if (fd < 0) return nullptr;
  if (shflag != SH_DENYNO && shflag != SH_COMPAT) {
    int rc;
    // LOCK_NB makes a held lock fail at once. The lock belongs to this open, so a second one in
    // the same program conflicts too.
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      // Saved first, since close may change errno.
      const int err = errno == EWOULDBLOCK ? EACCES : errno;
      ::close(fd);
      errno = err;
      return nullptr;
    }
  }
  if (mode[0] == 'w' && ::ftruncate(fd, 0) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return nullptr;
  }
  char hostMode[4] = {mode[0], update ? '+' : '\0', '\0', '\0'};
  std::FILE* f = ::fdopen(fd, hostMode);
  if (!f) ::close(fd);
  return f;
}
