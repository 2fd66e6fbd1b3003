// Whole-file saves that never leave a half-written file: the data goes to a temporary file
// in the same directory, which replaces the old file only once everything was written.
#pragma once

#include <cstdio>

class SafeFile {
 public:
  // Opens the temporary file for `name`; ok() tells whether that worked.
  SafeFile(const char* name, const char* mode);
  ~SafeFile();  // an uncommitted file is removed; the old file stays as it was
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  bool ok() const { return f_ != nullptr; }
  std::FILE* get() const { return f_; }
  // Closes and renames over the real file; false when any write failed (nothing replaced).
  bool commit();

 private:
  std::FILE* f_ = nullptr;
  char name_[64];
  char temp_[72];
};
