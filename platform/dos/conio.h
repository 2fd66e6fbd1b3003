// conio-style console over the host terminal: 16 text colours, cursor positioning,
// key reading with and without echo. Extended keys come as 0 followed by the scan code.
#pragma once

#include <cstdarg>
#include <string>

#include "colors.h"

void clrscr();
void gotoxy(int x, int y);     // 1-based column and row
int wherex();
int wherey();
void clreol();
void textcolor(int color);
void textbackground(int color);
int cputs(const char* s);
int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int putch(int c);
int getch();                   // waits for a key, no echo
int getche();                  // waits for a key and shows it
int kbhit();                   // non-zero when a key is waiting

namespace dosplat {

// Where keys come from. The default reads the terminal (raw mode) or, when standard input is
// not a terminal, its bytes one by one; at the end of that input a key wait returns ESC.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual bool Hit() = 0;
  virtual int Get() = 0;
  // A descriptor that turns readable when a key comes, or -1 when keys cannot be waited for.
  virtual int WaitFd() { return -1; }
  // True when no key will ever come again (standard input at its end).
  virtual bool Ended() { return false; }
};

// Installs a keyboard (nullptr returns to the terminal). The caller keeps ownership.
void InstallKeyboard(Keyboard* keyboard);
// The keyboard installed now (nullptr: the terminal).
Keyboard* InstalledKeyboard();
// The current keyboard's WaitFd.
int KeyWaitFd();
// The current keyboard's Ended: a wait for a key would be answered ESC at once.
bool KeysEnded();

// The keyboard of the terminal itself, whatever is installed.
Keyboard& HostKeyboard();

// The console is a terminal: keys from one and the screen on one (standard input and output),
// as a full-screen program needs.
bool ConsoleIsTerminal();

// Puts the terminal back as it was found; safe to call more than once and from a signal.
void RestoreConsole();
// Takes the terminal's keys again after another user of the terminal handed it back (the
// console's own raw mode, signals kept); RestoreConsole then puts back what it found.
void TakeConsole();
// Something else that has the terminal in a mode of its own puts it back first, whenever the
// console is restored (fn must be safe in a signal handler).
void AtRestoreConsole(void (*fn)());

// Bytes taken from the terminal that were keys after all (typed while the program waited for
// the terminal's answer to a question): the terminal keyboard reads them before anything else.
void UnreadInput(const std::string& bytes);

}  // namespace dosplat
