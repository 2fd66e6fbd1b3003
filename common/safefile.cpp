#include "safefile.h"

#include <fcntl.h>
#include <glob.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

int (*SafeFile::Sync)(int fd) = ::fsync;
int (*SafeFile::MakeTemp)(char* name, int suffixLength, int flags) = ::mkostemps;

namespace {

// A live save holds its temporary file and the old file's second name with a shared lock,
// so that another save can tell them from the leftovers of a killed one. -1 on failure.
int HoldShared(int fd) {
  if (fd < 0) return -1;
  int held = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (held >= 0 && ::flock(held, LOCK_SH) != 0) {
    ::close(held);
    held = -1;
  }
  return held;
}

void Release(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

SafeFile::SafeFile(const char* name, const char* mode) {
  std::snprintf(name_, sizeof name_, "%s", name);
  // A name of its own for every save, so that two saves never write into one file.
  std::snprintf(temp_, sizeof temp_, "%s.XXXXXX.new", name);
  int fd = MakeTemp(temp_, 4, O_CLOEXEC);
  if (fd < 0) {
    temp_[0] = 0;
    return;
  }
  std::snprintf(backup_, sizeof backup_, "%.*s.old", static_cast<int>(std::strlen(temp_) - 4),
                temp_);
  // The new file gets the permissions a plain create would give it.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  heldTemp_ = HoldShared(fd);
  f_ = ::fdopen(fd, mode);
  if (!f_) {
    ::close(fd);
    std::remove(temp_);
    Release(heldTemp_);
    return;
  }
  // Large blocks: a whole report or database goes out in a few writes.
  std::setvbuf(f_, nullptr, _IOFBF, 1 << 16);
}

SafeFile::~SafeFile() {
  if (f_) {
    std::fclose(f_);
    std::remove(temp_);
  }
  Release(heldTemp_);
}

void SafeFile::RemoveLeftovers() const {
  for (const char* ending : {"new", "old"}) {
    char pattern[96];
    std::snprintf(pattern, sizeof pattern, "%s.??????.%s", name_, ending);
    glob_t found{};
    if (::glob(pattern, GLOB_NOSORT | GLOB_NOESCAPE, nullptr, &found) == 0) {
      for (std::size_t i = 0; i < found.gl_pathc; ++i) {
        const char* path = found.gl_pathv[i];
        int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path);
        ::close(fd);
      }
    }
    ::globfree(&found);
  }
}

bool SafeFile::SyncDirectory() const {
  char dir[64] = ".";
  if (const char* slash = std::strrchr(name_, '/'))
    std::snprintf(dir, sizeof dir, "%.*s", static_cast<int>(slash - name_ + 1), name_);
  int fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool good = Sync(fd) == 0;
  ::close(fd);
  return good;
}

bool SafeFile::commit() {
  if (!f_) return false;
  bool good = std::fflush(f_) == 0 && !std::ferror(f_) && Sync(fileno(f_)) == 0;
  good = (std::fclose(f_) == 0) && good;
  f_ = nullptr;
  if (!good) {
    std::remove(temp_);
    Release(heldTemp_);
    return false;
  }
  // The old file keeps a second name until the rename is on the disk, so that it can be put
  // back when the directory cannot be flushed.
  bool backedUp = ::link(name_, backup_) == 0;
  bool noOldFile = !backedUp && errno == ENOENT;
  int heldBackup = -1;
  if (backedUp) {
    int fd = ::open(backup_, O_RDONLY | O_CLOEXEC);
    heldBackup = HoldShared(fd);
    if (fd >= 0) ::close(fd);
  }
  struct Closer {
    int& a;
    int& b;
    ~Closer() {
      Release(a);
      Release(b);
    }
  } closer{heldTemp_, heldBackup};
  if (std::rename(temp_, name_) != 0) {
    std::remove(temp_);
    if (backedUp) ::unlink(backup_);
    return false;
  }
  if (!SyncDirectory()) {
    // Without a second name (a file system without links) the old file is gone already,
    // and the new one, complete and on the disk, is what stays.
    if (backedUp)
      std::rename(backup_, name_);
    else if (noOldFile)
      std::remove(name_);
    return false;
  }
  if (backedUp) ::unlink(backup_);
  // What killed saves left behind goes now that this one is safe.
  RemoveLeftovers();
  return true;
}
