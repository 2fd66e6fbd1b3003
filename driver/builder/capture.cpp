// The capture scanner: INPUT.ZDH read as DOS text, 80-character pieces, column helpers.
#include "capture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <memory>
#include <utility>

#include "gzipbytes.h"
#include "readerfault.h"

#include "zdhinout.h"

char Line[81];

namespace {

constexpr int MaxPiece = MaxReptLineLength;
constexpr int CtrlZ = 0x1A;

// The capture's bytes as the build read them, whole, until the scan goes on from their
// compressed copy (ScanFromPacked): then a piece at a time is unpacked into Piece.
std::string Captured;
std::size_t CapturedSize = 0;
std::unique_ptr<GunzipReader> Unpacking;
char Piece[1 << 16];
const char* Bytes = nullptr;  // what is being scanned: Captured, or Piece
std::size_t Filled = 0;
std::size_t Next = 0;
bool Ended = false;  // the end of the capture or a Ctrl-Z reached

// A Ctrl-Z ends the capture for good: nothing behind it is ever read.
void StopAtCtrlZ() {
  if (const void* z = std::memchr(Bytes + Next, CtrlZ, Filled - Next)) {
    Filled = static_cast<std::size_t>(static_cast<const char*>(z) - Bytes);
    Ended = true;
  }
}

// Refills Piece when it is used up; false at the end of the capture.
bool Available() {
  if (Next < Filled) return true;
  if (Ended || !Unpacking) return false;
  Filled = Unpacking->Read(Piece, sizeof Piece);
  Next = 0;
  Ended = Filled == 0;
  StopAtCtrlZ();
  return Filled > 0;
}

// The whole file in one piece: its length first, then reads until its end.
bool ReadAll(std::FILE* f, std::string& out) {
  out.clear();
  long length = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
  std::rewind(f);
  std::size_t have = 0;
  out.resize(length > 0 ? static_cast<std::size_t>(length) + 1 : 1 << 16);
  for (;;) {
    have += std::fread(out.data() + have, 1, out.size() - have, f);
    if (have < out.size()) break;
    out.resize(out.size() * 2);
  }
  out.resize(have);
  return !std::ferror(f);
}

}  // namespace

bool OpenCapture(const char* name) {
  Unpacking.reset();
  Filled = Next = 0;
  Ended = false;
  std::memset(Line, 0, sizeof Line);
  File = std::fopen(name, "rb");
  if (!File) return false;
  const bool read = ReadAll(File, Captured);
  std::fclose(File);
  File = nullptr;
  if (!read) EofMsg();
  CapturedSize = Captured.size();
  Bytes = Captured.data();
  Filled = Captured.size();
  StopAtCtrlZ();
  return true;
}

void CloseCapture() {
  if (File) {
    std::fclose(File);
    File = nullptr;
  }
  std::string().swap(Captured);  // its memory given back
  Unpacking.reset();
  Bytes = nullptr;
  Filled = Next = 0;
  Ended = true;
}

std::string_view CaptureBytes() { return Captured; }

std::size_t CaptureSize() { return CapturedSize; }

void ScanFromPacked(std::string_view packed) {
  Unpacking = std::make_unique<GunzipReader>(packed);
  Bytes = Piece;
  Filled = Next = 0;
  Ended = false;
  std::string().swap(Captured);  // its memory given back
}

void EofMsg() { ReaderFails("Unexpected EOF in input data file."); }

void NextLine() {
  std::memset(Line, 0, sizeof Line);
  std::size_t n = 0;
  // Whole runs of bytes are moved at once, up to the line feed or the room left in Line;
  // carriage returns are then squeezed out of what was moved, and the room they leave is
  // filled from the file.
  while (n < MaxPiece && Available()) {
    const unsigned char* run = reinterpret_cast<const unsigned char*>(Bytes) + Next;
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
