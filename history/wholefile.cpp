#include "wholefile.h"

#include <cstdio>

bool ReadWhole(const std::string& name, std::string& out, std::size_t limit) {
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return false;
  out.clear();
  char buf[1 << 15];
  std::size_t n;
  while (out.size() <= limit && (n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  const bool good = !std::ferror(f);
  std::fclose(f);
  return good;
}
