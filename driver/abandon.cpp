#include "abandon.h"

#include <cstdio>
#include <cstdlib>

#include "ctrlbreak.h"
#include "modem.h"
#include "zdhinout.h"

void AbandonPhase(int status) {
  if (File) {
    std::fclose(File);
    File = nullptr;
  }
  FileOutOn = 0;
  if (CloseModemOnError) CloseModem();
  std::fflush(stdout);
  std::exit(status);
}

namespace {

// Runs where the driver looks at the keyboard, never between the writes of one record.
int BreakAbandon() {
  std::fputs("\r\nzdhinout: stopped by a signal.\r\n", stderr);
  AbandonPhase();
}

}  // namespace

void CatchBreak() { ctrlbrk(BreakAbandon); }
