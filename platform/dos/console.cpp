// Console output: ANSI/VT sequences on standard output, with the cursor tracked so that
// wherex/wherey answer as on an 80x25 text screen.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "conio.h"

namespace {

// The position is kept here and never read back from the terminal, so only output through the
// functions below moves it. Columns stay within 1 to 80 and rows within 1 to 25.
int curX = 1, curY = 1;
int foreground = LIGHTGRAY, background = BLACK;

// PC colour number -> ANSI colour number (red and blue are swapped).
const int AnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void Track(unsigned char c) {
  switch (c) {
    case '\r': curX = 1; break;
    case '\n': if (curY < 25) ++curY; break;
    case '\b': if (curX > 1) --curX; break;
    case 7: break;
    default:
      // Other control characters leave the position alone. A character put in column 80 moves it
      // to column 1 of the next row; row 25 stays row 25.
      if (c >= 0x20) {
        if (++curX > 80) {
          curX = 1;
          if (curY < 25) ++curY;
        }
      }
  }
}

void Attr() {
  int fg = foreground & 15, bg = background & 7;
  // The leading 0 clears the bold left by an earlier bright colour. YELLOW (14) on BLUE (1) gives
  // "0;1;33;44".
  std::printf("\x1b[0;%s3%d;4%dm", fg >= 8 ? "1;" : "", AnsiOf[fg & 7], AnsiOf[bg]);
}

}  // namespace

void clrscr() {
  // Colours go out first, since many terminals erase with the current background.
  Attr();
  std::fputs("\x1b[2J\x1b[H", stdout);
  curX = curY = 1;
}

void gotoxy(int x, int y) {
  // A position off the screen is ignored and the cursor stays where it was.
  if (x < 1 || x > 80 || y < 1 || y > 25) return;
  curX = x;
  curY = y;
  std::printf("\x1b[%d;%dH", y, x);
}

int wherex() { return curX; }
int wherey() { return curY; }

void clreol() {
  Attr();
  std::fputs("\x1b[K", stdout);
}

void textcolor(int color) {
  foreground = color & 15;
  Attr();
}

void textbackground(int color) {
  background = color & 7;
  Attr();
}

// The screen is written by the program's own thread alone: no lock is taken for a character.
int putch(int c) {
  putc_unlocked(c, stdout);
  Track(static_cast<unsigned char>(c));
  return c;
}

int cputs(const char* s) {
  for (const char* p = s; *p; ++p) putch(static_cast<unsigned char>(*p));
  return 0;
}

int cprintf(const char* format, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  cputs(buf);
  // The length of the whole formatted text, even when the buffer cut it to 1023 characters.
  return n;
}

bool dosplat::ConsoleIsTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }
