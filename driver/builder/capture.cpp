// The capture scanner: INPUT.ZDH read as DOS text, 80-character pieces, column helpers.
#include "capture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "zdhinout.h"

char Line[81];

namespace {

constexpr int MaxPiece = MaxReptLineLength;
constexpr int CtrlZ = 0x1A;

unsigned char Buffer[1 << 16];
std::size_t Filled = 0;
std::size_t Next = 0;
bool Ended = false;  // end of file or Ctrl-Z reached

// Refills the buffer when it is used up; false at the end of the capture.
bool Available() {
  if (Next < Filled) return true;
  if (Ended || !File) return false;
  Filled = std::fread(Buffer, 1, sizeof Buffer, File);
  Next = 0;
  // A Ctrl-Z ends the capture for good: nothing behind it is ever read.
  if (const void* z = std::memchr(Buffer, CtrlZ, Filled)) {
    Filled = static_cast<std::size_t>(static_cast<const unsigned char*>(z) - Buffer);
    Ended = true;
  }
  if (Filled == 0) Ended = true;
  return Filled > 0;
}

}  // namespace

bool OpenCapture(const char* name) {
  Filled = Next = 0;
  Ended = false;
  std::memset(Line, 0, sizeof Line);
  File = std::fopen(name, "rb");
  return File != nullptr;
}

void CloseCapture() {
  if (File) {
    std::fclose(File);
    File = nullptr;
  }
}

void EofMsg() { ErrorExit("Unexpected EOF in input data file."); }

void NextLine() {
  std::memset(Line, 0, sizeof Line);
  std::size_t n = 0;
  // Whole runs of bytes are moved at once, up to the line feed or the room left in Line;
  // carriage returns are then squeezed out of what was moved, and the room they leave is
  // filled from the file.
  while (n < MaxPiece && Available()) {
    const unsigned char* run = Buffer + Next;
    std::size_t len = std::min<std::size_t>(Filled - Next, MaxPiece - n);
    const void* lf = std::memchr(run, '\n', len);
    if (lf) len = static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - run) + 1;
    char* to = Line + n;
    std::memcpy(to, run, len);
    Next += len;
    char* end = to + len;
    if (char* cr = static_cast<char*>(std::memchr(to, '\r', len))) {
      char* kept = std::remove(cr, end, '\r');
      std::fill(kept, end, '\0');
      end = kept;
    }
    n = static_cast<std::size_t>(end - Line);
    if (lf) break;
  }
  if (n == 0) EofMsg();
}

void SkipUntil(const char* Text, int n) {
  std::size_t len = n < 0 ? std::strlen(Text) : static_cast<std::size_t>(n);
  while (std::strncmp(Line, Text, len) != 0) NextLine();
}

void SkipLines(int n) {
  for (int i = 0; i < n; ++i) NextLine();
}

int LineLength() { return static_cast<int>(std::strlen(Line)); }

int TextLength() {
  int n = LineLength();
  if (n > 0 && Line[n - 1] == '\n') --n;
  return n;
}

int GetPosition(int Start, char Ch) {
  if (Start < 0) Start = 0;
  int len = LineLength();
  if (Start < len)
    if (const void* at = std::memchr(Line + Start, Ch, static_cast<std::size_t>(len - Start)))
      return static_cast<int>(static_cast<const char*>(at) - Line) + 1;
  return MaxPiece;
}

int16_t NumberAt(int Column) { return NumberIn(Line, LineLength(), Column); }

int16_t NumberIn(const char* Text, int Length, int Column) {
  if (Column < 0 || Column >= Length) return 0;
  const char* p = Text + Column;
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Kept to 16 bits as the game's numbers are; longer digit runs wrap as they always did.
  unsigned value = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) value = (value * 10 + (*p++ - '0')) & 0xFFFF;
  if (negative) value = (0x10000 - value) & 0xFFFF;
  return static_cast<int16_t>(value);
}

void RemoveLineFeed() {
  int n = LineLength();
  if (n > 0 && Line[n - 1] == '\n') Line[n - 1] = 0;
}

void CopyLine(char* Field, int Size) {
  std::memset(Field, 0, static_cast<std::size_t>(Size));
  std::strncpy(Field, Line, static_cast<std::size_t>(Size - 1));
}

int CopyColumns(char* Field, int Column, int Count) {
  int end = TextLength();
  int n = 0;
  for (; n < Count && Column + n < end; ++n) Field[n] = Line[Column + n];
  Field[n] = 0;
  return n;
}
