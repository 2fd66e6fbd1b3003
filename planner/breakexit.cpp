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
  // No box and no key wait here: the terminal may be gone.
  const char* failure = TrySaveBase();
  // A terminal that went away has nothing to hand back.
  if (!dosplat::ConsoleEnded()) SuspendScreen();
  dosplat::RestoreConsole();
  if (failure) {
    std::fprintf(stderr, "zdhelp: stopped by a signal; %s The orders were not saved.\n", failure);
    std::fflush(stderr);
    std::_Exit(3);
  }
  std::fputs("zdhelp: stopped by a signal; the orders confirmed so far are in DATABASE.ZDH.\n",
             stderr);
  std::fflush(stderr);
  std::_Exit(BreakStatus);
}

}  // namespace

void CatchBreak() {
  ctrlbrk(BreakExit);
  dosplat::BreakAtConsoleEnd();
}
