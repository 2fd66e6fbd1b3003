// Whole-file saves that never leave a half-written file, not even after a power cut: the data
// goes to a temporary file in the same directory, is flushed to the disk, and only then
// replaces the old file; the directory is flushed after that.
#pragma once

#include <cstddef>
#include <cstdio>

class SafeFile {
 public:
  // Creates a temporary file of a new name beside `name` ("name.XXXXXX.new"); ok() tells
  // whether that worked (error() then says why). A save never touches the files of another
  // save that still runs.
  SafeFile(const char* name, const char* mode);
  ~SafeFile();  // an uncommitted file is removed; the old file stays as it was
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  bool ok() const { return f_ != nullptr; }
  std::FILE* get() const { return f_; }
  // The errno of the first thing that failed, 0 while nothing has.
  int error() const { return error_; }
  // Flushes the new file to the disk, renames it over the real file and flushes the
  // directory; then removes what killed saves of `name` left behind. False when a write or a
  // flush failed: the old file is then as it was.
  bool commit();
  // commit() for several files at once: every one is written and flushed before the first
  // rename, each directory is flushed once after the last. False when anything failed: then
  // none of the old files is replaced (errno tells why).
  static bool CommitTogether(SafeFile* const* files, std::size_t count);

  // What flushes a file or a directory to the disk (fsync); a test puts in one that fails.
  static int (*Sync)(int fd);
  // What makes the temporary file (mkostemps); a test puts in one that fails.
  static int (*MakeTemp)(char* name, int suffixLength, int flags);

 private:
  bool Flush();
  void Drop();
  void Directory(char* dir, std::size_t size) const;
  void RemoveLeftovers() const;
  std::FILE* f_ = nullptr;
  int heldTemp_ = -1;
  int heldBackup_ = -1;
  int error_ = 0;
  bool flushed_ = false;
  bool backedUp_ = false;   // the old file has its second name
  bool hadNoFile_ = false;  // there was no old file
  char name_[64];
  char temp_[80] = {};
  char backup_[80] = {};  // the old file's second name while the new one is not yet safe
};
