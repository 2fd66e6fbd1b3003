// The capture scanner: INPUT.ZDH read as DOS text, 80-character pieces, column helpers.
#include "capture.h"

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

// The next byte of the file, or -1 at its end (a Ctrl-Z counts as the end, for good).
int ReadByte() {
  if (Next == Filled) {
    if (Ended || !File) return -1;
    Filled = std::fread(Buffer, 1, sizeof Buffer, File);
    Next = 0;
    if (Filled == 0) {
      Ended = true;
      return -1;
    }
  }
  int c = Buffer[Next++];
  if (c == CtrlZ) {
    Ended = true;
    Next = Filled = 0;
    return -1;
  }
  return c;
}

}  // namespace

bool OpenCapture() {
  Filled = Next = 0;
  Ended = false;
  std::memset(Line, 0, sizeof Line);
  File = std::fopen("INPUT.ZDH", "rb");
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
  int n = 0;
  while (n < MaxPiece) {
    int c = ReadByte();
    if (c < 0) break;
    if (c == '\r') continue;
    Line[n++] = static_cast<char>(c);
    if (c == '\n') break;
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
  for (int i = Start; i < len; ++i)
    if (Line[i] == Ch) return i + 1;
  return MaxPiece;
}

int16_t NumberAt(int Column) {
  int len = LineLength();
  if (Column < 0 || Column >= len) return 0;
  const char* p = Line + Column;
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Kept to 16 bits as the game's numbers are; longer digit runs wrap as they always did.
  unsigned value = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) value = (value * 10 + (*p++ - '0')) & 0xFFFF;
  if (negative) value = (0x10000 - value) & 0xFFFF;
  return static_cast<int16_t>(value);
}

bool BeginsWith(const char* Text) { return std::strncmp(Line, Text, std::strlen(Text)) == 0; }

bool HasAt(int Column, const char* Text) {
  if (Column < 0 || Column > LineLength()) return false;
  return std::strncmp(Line + Column, Text, std::strlen(Text)) == 0;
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
