#include "terminal.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace zdproxy {

namespace {
// One saved setting for the whole process, so that a signal handler can put it back.
termios g_found;
volatile bool g_saved = false;
}  // namespace

PlayerTerminal::PlayerTerminal() {
  tty_ = isatty(0) && tcgetattr(0, &g_found) == 0;
  g_saved = tty_;
}

PlayerTerminal::~PlayerTerminal() { Restore(); }

void PlayerTerminal::Raw() {
  if (!tty_) return;
  termios t = g_found;
  cfmakeraw(&t);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  tcsetattr(0, TCSADRAIN, &t);
}

void PlayerTerminal::Restore() {
  if (tty_) tcsetattr(0, TCSADRAIN, &g_found);
}

void PlayerTerminal::Size(int& columns, int& rows) const {
  columns = 80;
  rows = 25;
  winsize w{};
  if (tty_ && ioctl(0, TIOCGWINSZ, &w) == 0 && w.ws_col > 0 && w.ws_row > 0) {
    columns = w.ws_col;
    rows = w.ws_row;
  }
}

}  // namespace zdproxy
