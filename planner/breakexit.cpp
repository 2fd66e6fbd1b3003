#include "breakexit.h"

#include <cstdio>
#include <cstdlib>

#include "conio.h"
#include "ctrlbreak.h"
#include "screen.h"
#include "textlistings.h"
#include "zdcomm.h"

namespace {

// What an open dialog holds is not an order until its OK: only the records are written.
int BreakExit() {
  CloseReptFile();
  SaveBase();
  SuspendScreen();
  dosplat::RestoreConsole();
  std::fputs("zdhelp: stopped by a signal; the orders confirmed so far are in DATABASE.ZDH.\n",
             stderr);
  std::fflush(stderr);
  std::_Exit(BreakStatus);
}

}  // namespace

void CatchBreak() { ctrlbrk(BreakExit); }
