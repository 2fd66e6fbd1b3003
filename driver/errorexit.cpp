// The driver's fatal exit: clean up, tell the player, wait for a key, end with status 3.
#include <cstdio>
#include <cstdlib>

#include "conio.h"
#include "zdhinout.h"


[[noreturn]] void ErrorExit(const char* Text) {
  static bool reporting = false;  // a failing config save inside here must not come back
  bool first = !reporting;
  reporting = true;
  if (File) {
    std::fclose(File);
    File = nullptr;
  }
  if (first) SaveCFGData();
  if (CloseModemOnError) {
    void (*close)() = CloseModemOnError;
    CloseModemOnError = nullptr;
    close();
  }
  std::printf("%s\n", Text);
  std::printf("Press any key to exit.\n");
  std::fflush(stdout);
  getch();
  std::fputs("Abnormal program termination\n", stderr);
  std::exit(3);
}
