// Preloaded into zdhelp by the save tests where no small file system can be made: while the
// file named by ZDH_TEST_DISK_FULL exists, flushing a file to the disk fails as it does on a
// full disk.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern "C" int fsync(int fd) {
  static auto* real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  const char* mark = std::getenv("ZDH_TEST_DISK_FULL");
  if (mark && ::access(mark, F_OK) == 0) {
    errno = ENOSPC;
    return -1;
  }
  return real ? real(fd) : -1;
}
