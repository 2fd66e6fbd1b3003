#include "safefile.h"

#include <cstring>

SafeFile::SafeFile(const char* name, const char* mode) {
  std::snprintf(name_, sizeof name_, "%s", name);
  std::snprintf(temp_, sizeof temp_, "%s.new", name);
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

bool SafeFile::commit() {
  if (!f_) return false;
  bool good = std::fflush(f_) == 0 && !std::ferror(f_);
  good = (std::fclose(f_) == 0) && good;
  f_ = nullptr;
  if (good) good = std::rename(temp_, name_) == 0;
  if (!good) std::remove(temp_);
  return good;
}
