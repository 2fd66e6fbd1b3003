// Code page 437 and UTF-8.
#include "codepage.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace dosplat {
namespace {

// 0x80 .. 0xFF of code page 437.
constexpr char16_t kUpper[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// UTF-8 forms of all 256 bytes, worked out once. No kUpper value needs more than three bytes, so
// the fourth stays zero and ends the text.
struct Utf8Table {
  char text[256][4];  // each entry ends with a zero byte
  Utf8Table() {
    for (int c = 0; c < 256; ++c) {
      char* t = text[c];
      std::memset(t, 0, sizeof text[c]);
      if (c < 0x80) {
        t[0] = static_cast<char>(c);
        continue;
      }
      char16_t u = kUpper[c - 0x80];
      // Two bytes reach up to 0x7FF, three cover the rest of kUpper. Byte 0x82 is U+00E9 and
      // becomes C3 A9; byte 0xB0 is U+2591 and becomes E2 96 91.
      if (u < 0x800) {
        t[0] = static_cast<char>(0xC0 | (u >> 6));
        t[1] = static_cast<char>(0x80 | (u & 0x3F));
      } else {
        t[0] = static_cast<char>(0xE0 | (u >> 12));
        t[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        t[2] = static_cast<char>(0x80 | (u & 0x3F));
      }
    }
  }
};

// Built on the first call and kept until the program ends, so views into it stay valid.
const Utf8Table& Table() {
  static const Utf8Table table;
  return table;
}

}  // namespace

std::string_view Cp437ToUtf8(unsigned char c) {
  const char* t = Table().text[c];
  // Byte 0 is also the terminator: measured as a string it would come out empty, so its length is
  // given.
  return c == 0 ? std::string_view(t, 1) : std::string_view(t);
}

// ASCII maps to itself, control characters included; the rest is searched for in kUpper. U+00E9
// sits at index 2, giving 0x82.
int Cp437FromUnicode(char32_t u) {
  if (u < 0x80) return static_cast<int>(u);
  for (int i = 0; i < 128; ++i)
    if (kUpper[i] == u) return 0x80 + i;
  return -1;
}

bool HostTerminalIsUtf8() {
  const char* name = nullptr;
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(var);
    // An empty variable counts as unset. The first non-empty one decides alone: LC_ALL=C gives
    // false even when LANG names UTF-8.
    if (v && *v) {
      name = v;
      break;
    }
  }
  if (!name) return false;
  const char* dot = std::strchr(name, '.');
  if (!dot) return false;
  // Only the start is compared, ignoring case, so a suffix as in "de_DE.utf8@euro" still matches.
  return strncasecmp(dot + 1, "utf-8", 5) == 0 || strncasecmp(dot + 1, "utf8", 4) == 0;
}

// Into the stream's buffer without taking its lock: the screen and the files it is given are
// written by the program's own thread alone.
void PutPcChar(std::FILE* out, unsigned char c) {
  // Asked once, at the first character; later changes to the environment have no effect.
  static const bool utf8 = HostTerminalIsUtf8();
  if (utf8 && c >= 0x80) {
    std::string_view t = Cp437ToUtf8(c);
    fwrite_unlocked(t.data(), 1, t.size(), out);
  } else {
    putc_unlocked(c, out);
  }
}

}  // namespace dosplat
