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
    error_ = errno ? errno : EIO;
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
    error_ = errno ? errno : EIO;
    ::close(fd);
    std::remove(temp_);
    temp_[0] = 0;
    Release(heldTemp_);
    return;
  }
  // Large blocks: a whole report or database goes out in a few writes.
  std::setvbuf(f_, nullptr, _IOFBF, 1 << 16);
}

SafeFile::~SafeFile() { Drop(); }

void SafeFile::Drop() {
  if (f_) std::fclose(f_);
  f_ = nullptr;
  if (temp_[0]) std::remove(temp_);
  temp_[0] = 0;
  if (backedUp_) ::unlink(backup_);
  backedUp_ = false;
  Release(heldBackup_);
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

void SafeFile::Directory(char* dir, std::size_t size) const {
  std::snprintf(dir, size, ".");
  if (const char* slash = std::strrchr(name_, '/'))
    std::snprintf(dir, size, "%.*s", static_cast<int>(slash - name_ + 1), name_);
}

namespace {

bool SyncDirectory(const char* dir) {
  int fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool good = SafeFile::Sync(fd) == 0;
  const int error = errno;
  ::close(fd);
  errno = error;
  return good;
}

}  // namespace

bool SafeFile::Flush() {
  if (flushed_) return true;
  if (!f_) {
    if (!error_) error_ = EIO;
    return false;
  }
  errno = 0;
  bool good = std::fflush(f_) == 0 && !std::ferror(f_) && Sync(fileno(f_)) == 0;
  if (!good) error_ = errno ? errno : EIO;
  good = (std::fclose(f_) == 0) && good;
  if (!good && !error_) error_ = errno ? errno : EIO;
  f_ = nullptr;
  if (!good) {
    Drop();
    return false;
  }
  flushed_ = true;
  return true;
}

bool SafeFile::commit() {
  SafeFile* self = this;
  return CommitTogether(&self, 1);
}

bool SafeFile::CommitTogether(SafeFile* const* files, std::size_t count) {
  int error = 0;
  auto fail = [&](int why) {
    if (!error) error = why ? why : EIO;
  };
  // Every new file whole on the disk before any old one goes.
  for (std::size_t i = 0; i < count && !error; ++i)
    if (!files[i]->Flush()) fail(files[i]->error_);
  // Each old file keeps a second name until the renames are on the disk, so that it can be
  // put back when a rename or a directory's flush fails.
  for (std::size_t i = 0; i < count && !error; ++i) {
    SafeFile& f = *files[i];
    f.backedUp_ = ::link(f.name_, f.backup_) == 0;
    f.hadNoFile_ = !f.backedUp_ && errno == ENOENT;
    if (f.backedUp_) {
      int fd = ::open(f.backup_, O_RDONLY | O_CLOEXEC);
      f.heldBackup_ = HoldShared(fd);
      if (fd >= 0) ::close(fd);
    }
  }
  std::size_t renamed = 0;
  for (; renamed < count && !error; ++renamed) {
    SafeFile& f = *files[renamed];
    if (std::rename(f.temp_, f.name_) != 0) {
      fail(errno);
      break;
    }
    f.temp_[0] = 0;
  }
  // One flush for each directory, after its last rename.
  for (std::size_t i = 0; i < count && !error; ++i) {
    char dir[64], other[64];
    files[i]->Directory(dir, sizeof dir);
    bool seen = false;
    for (std::size_t j = 0; j < i && !seen; ++j) {
      files[j]->Directory(other, sizeof other);
      seen = std::strcmp(dir, other) == 0;
    }
    if (!seen && !SyncDirectory(dir)) fail(errno);
  }
  if (error) {
    // The old files go back under their names. Without a second name (a file system
    // without links) an old file is gone already, and the new one, complete and on the
    // disk, is what stays.
    for (std::size_t i = 0; i < renamed; ++i) {
      SafeFile& f = *files[i];
      if (f.backedUp_)
        std::rename(f.backup_, f.name_);  // kept under its second name if even that fails
      else if (f.hadNoFile_)
        std::remove(f.name_);
      f.backedUp_ = false;
    }
    for (std::size_t i = 0; i < count; ++i) files[i]->Drop();
    errno = error;
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) files[i]->Drop();
  // What killed saves left behind goes now that this one is safe and holds nothing more.
  for (std::size_t i = 0; i < count; ++i) files[i]->RemoveLeftovers();
  return true;
}
