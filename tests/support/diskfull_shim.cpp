// Preloaded into a program by the save tests where no small file system can be made: while
// the file named by ZDH_TEST_DISK_FULL exists, flushing a file to the disk fails as it does
// on a full disk. With ZDH_TEST_DISK_FULL_NAME set, only files and directories whose name
// begins with it fail (the rest of the disk has room).
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool Chosen(int fd) {
  const char* prefix = std::getenv("ZDH_TEST_DISK_FULL_NAME");
  if (!prefix) return true;
  char link[64], target[PATH_MAX] = {};
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  const char* slash = std::strrchr(target, '/');
  const char* name = slash ? slash + 1 : target;
  return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

extern "C" int fsync(int fd) {
  static auto* real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  const char* mark = std::getenv("ZDH_TEST_DISK_FULL");
  if (mark && ::access(mark, F_OK) == 0 && Chosen(fd)) {
    errno = ENOSPC;
    return -1;
  }
  return real ? real(fd) : -1;
}
