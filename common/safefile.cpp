#include "safefile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

int (*SafeFile::Sync)(int fd) = ::fsync;

SafeFile::SafeFile(const char* name, const char* mode) {
  std::snprintf(name_, sizeof name_, "%s", name);
  std::snprintf(temp_, sizeof temp_, "%s.new", name);
  std::snprintf(backup_, sizeof backup_, "%s.old", name);
  f_ = std::fopen(temp_, mode);
  // Large blocks: a whole report or database goes out in a few writes.
  if (f_) std::setvbuf(f_, nullptr, _IOFBF, 1 << 16);
}

SafeFile::~SafeFile() {
  if (f_) {
    std::fclose(f_);
    std::remove(temp_);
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
    return false;
  }
  // The old file keeps a second name until the rename is on the disk, so that it can be put
  // back when the directory cannot be flushed. A leftover of a crash is replaced here.
  ::unlink(backup_);
  bool backedUp = ::link(name_, backup_) == 0;
  bool noOldFile = !backedUp && errno == ENOENT;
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
  return true;
}
