/*
 * Gives text files DOS line ends by laying a second stdio stream over the host's one. dosfopen
 * returns the raw stream unless the mode has "t"; otherwise fopencookie routes reads, writes and
 * the close through the Text functions, which share one TextFile. Closing the outer stream closes
 * the raw one too.
 */
#include "dosfile.h"

#include <unistd.h>

#include <cstring>
#include <new>

namespace {

struct TextFile {
  std::FILE* raw;
  // Stays set, so later reads give end of file even if bytes follow.
  bool ended = false;  // Ctrl-Z seen
};

ssize_t TextRead(void* cookie, char* buf, size_t size) {
  auto* t = static_cast<TextFile*>(cookie);
  size_t n = 0;
  while (n < size && !t->ended) {
    int c = std::fgetc(t->raw);
    if (c == EOF) break;
    if (c == 0x1A) {
      t->ended = true;
      break;
    }
    if (c == '\r') continue;
    buf[n++] = static_cast<char>(c);
  }
  // Bytes read before an error are delivered first; the error is reported by a read that has none.
  if (n == 0 && std::ferror(t->raw)) return -1;
  return static_cast<ssize_t>(n);
}

// A buffer's worth at a time, each line feed with its CR before it.
ssize_t TextWrite(void* cookie, const char* buf, size_t size) {
  auto* t = static_cast<TextFile*>(cookie);
  char out[1024];
  size_t n = 0;
  for (size_t i = 0; i < size; ++i) {
    // One input byte may need two places.
    if (n + 2 > sizeof out) {
      if (std::fwrite(out, 1, n, t->raw) != n) return -1;
      n = 0;
    }
    if (buf[i] == '\n') out[n++] = '\r';
    out[n++] = buf[i];
  }
  if (n > 0 && std::fwrite(out, 1, n, t->raw) != n) return -1;
  return static_cast<ssize_t>(size);
}

int TextClose(void* cookie) {
  auto* t = static_cast<TextFile*>(cookie);
  int rc = std::fclose(t->raw);
  delete t;
  return rc;
}

}  // namespace

std::FILE* dosfopen(const char* name, const char* mode) {
  char hostMode[8] = {};
  bool text = false;
  // "rt" opens the host file as "r"; at most seven characters are kept.
  for (std::size_t i = 0, j = 0; mode[i] && j < sizeof hostMode - 1; ++i) {
    if (mode[i] == 't') {
      text = true;
      continue;
    }
    hostMode[j++] = mode[i];
  }
  std::FILE* raw = std::fopen(name, hostMode);
  if (!raw || !text) return raw;
  auto* t = new (std::nothrow) TextFile{raw};
  if (!t) {
    std::fclose(raw);
    return nullptr;
  }
  // Without a seek function, positioning a text stream fails.
  cookie_io_functions_t io{TextRead, TextWrite, nullptr, TextClose};
  std::FILE* f = fopencookie(t, hostMode, io);
  if (!f) {
    std::fclose(raw);
    delete t;
  }
  return f;
}

int (*CommitHandle)(int handle) = ::fsync;

int _commit(int handle) { return CommitHandle(handle) == 0 ? 0 : -1; }

int dosputc(int c, std::FILE* file) { return putc_unlocked(c, file); }
