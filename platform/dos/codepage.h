// The PC's character set, code page 437, on a host terminal: its upper half shown as UTF-8
// when the terminal's locale says UTF-8, and typed characters turned back into it.
#pragma once

#include <cstdio>
#include <string_view>

namespace dosplat {

// The UTF-8 form of a code page 437 byte. Bytes below 0x80 are ASCII (control characters
// included) and come back as themselves.
std::string_view Cp437ToUtf8(unsigned char c);

// The code page 437 byte of a Unicode character, or -1 when the code page has none.
int Cp437FromUnicode(char32_t u);

// True when the host terminal takes UTF-8: the first of LC_ALL, LC_CTYPE and LANG that is
// set names a UTF-8 character set.
bool HostTerminalIsUtf8();

// Writes one byte of the PC's character set to `out` as the host terminal shows it.
void PutPcChar(std::FILE* out, unsigned char c);

}  // namespace dosplat
