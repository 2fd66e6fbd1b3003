// Reading the capture file INPUT.ZDH line by line, and the column helpers every section uses.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// The current line of the capture: at most 80 characters, its line feed included.
extern char Line[81];

// Reads the capture whole (INPUT.ZDH, or a file recorded the same way), to be scanned as DOS
// text; false when it cannot be opened.
bool OpenCapture(const char* name = "INPUT.ZDH");
// The end of the scan: the capture's bytes are dropped (and the file closed if it is open).
void CloseCapture();
// The capture's bytes as they were read, every one (a Ctrl-Z and what follows it included),
// until ScanFromPacked; and how many were read.
std::string_view CaptureBytes();
std::size_t CaptureSize();
// Before the first line is read: the plain bytes are dropped, and the scan reads the same
// bytes unpacked a piece at a time from `packed`, their gzip, which must outlive the scan.
void ScanFromPacked(std::string_view packed);

// The capture ended where more was needed.
[[noreturn]] void EofMsg();

// Reads the next line into Line: the characters up to and including the next line feed, never
// more than 80. Carriage returns are dropped, a Ctrl-Z ends the file. At the end: EofMsg.
void NextLine();
// NextLine while the first n characters of Line differ from those of Text (n < 0: all of Text).
void SkipUntil(const char* Text, int n = -1);
// NextLine n times.
void SkipLines(int n);

// The column just after the first Ch at or after Start, or 80 when there is none.
int GetPosition(int Start, char Ch);
// The decimal number that stands at Column (blanks skipped, optional sign), 16-bit; 0 if none.
int16_t NumberAt(int Column);
// The same for a line of its own: Text, Length characters long and terminated.
int16_t NumberIn(const char* Text, int Length, int Column);

// The characters of Line before its terminator.
int LineLength();
// The characters of Line before its line feed (or terminator).
int TextLength();
// Line starts with Text.
inline bool BeginsWith(const char* Text) {
  return std::strncmp(Line, Text, std::strlen(Text)) == 0;
}
// Line holds Text from Column on.
inline bool HasAt(int Column, const char* Text) {
  if (Column < 0 || Column > LineLength()) return false;
  return std::strncmp(Line + Column, Text, std::strlen(Text)) == 0;
}
// Drops the line feed at the end of Line, if there is one.
void RemoveLineFeed();
// Copies Line into a text field of Size bytes, zero-filled behind the text.
void CopyLine(char* Field, int Size);
// Copies at most Count characters from Column into a text field, stopping at the line feed;
// returns how many were copied. Field must have room for Count + 1 bytes.
int CopyColumns(char* Field, int Column, int Count);
