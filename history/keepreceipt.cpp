/*
 * Compresses the receipt and puts it into the year's entry through a SafeFile, committed only
 * after every byte was written. A year whose database cannot be opened counts as having no entry.
 */
#include "keepreceipt.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "gzipbytes.h"
#include "keepturn.h"
#include "safefile.h"
#include "wholefile.h"

bool KeepReceipt(int year, const char* receiptFile, std::string* problem) {
  // The entry is whole once its database is in it.
  std::FILE* entry = std::fopen(KeptPath(year, "DATABASE.ZDH").c_str(), "rb");
  if (!entry) return true;
  std::fclose(entry);
  std::string plain, packed;
  if (!ReadWhole(receiptFile, plain)) {
    *problem = std::string("cannot read ") + receiptFile + " (" + std::strerror(errno) + ")";
    return false;
  }
  if (!GzipBytes(plain, packed)) {
    *problem = std::string("cannot compress ") + receiptFile;
    return false;
  }
  const std::string path = KeptPath(year, receiptFile);
  SafeFile out(path.c_str(), "wb");
  // Cleared so that a failure that sets no errno is reported as EIO, not as an older error.
  errno = 0;
  bool good = out.ok() && std::fwrite(packed.data(), 1, packed.size(), out.get()) == packed.size();
  good = good && out.commit();
  if (!good) *problem = "cannot write " + path + " (" + std::strerror(errno ? errno : EIO) + ")";
  return good;
}
