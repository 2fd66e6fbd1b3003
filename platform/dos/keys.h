// DOS scan codes of the extended keys, as the second byte after a 0.
#pragma once

namespace doskey {
constexpr int Esc = 27, Enter = 13, Backspace = 8, Tab = 9;
constexpr int F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67,
              F10 = 68, F11 = 133, F12 = 134;
constexpr int Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
              PgDn = 81, Ins = 82, Del = 83;
}  // namespace doskey

namespace dosplat {
// Decodes one terminal escape sequence (the bytes after ESC) into a scan code; 0 if unknown.
int DecodeKeySequence(const char* seq);
}  // namespace dosplat
