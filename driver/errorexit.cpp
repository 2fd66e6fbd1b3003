// The driver's fatal exit: clean up, tell the player, wait for a key, end with status 3.
#include <cstdio>
#include <cstdlib>

#include "conio.h"
#include "dosfile.h"
#include "zdhinout.h"


[[noreturn]] void ErrorExit(const char* Text) {
  static bool reporting = false;  // a failing config save inside here must not come back
  bool first = !reporting;
  reporting = true;
  if (File) {
    std::fclose(File);
    File = nullptr;
  }
  if (first && !PreviewOn) SaveCFGData();  // a preview writes no file
  if (CloseModemOnError) {
    void (*close)() = CloseModemOnError;
    CloseModemOnError = nullptr;
    close();
  }
  std::printf("%s\n", Text);
  std::printf("Press any key to exit.\n");
  std::fflush(stdout);
  // A preview run from a script does not wait for a key that no one will press.
  if (!PreviewOn || isatty(0)) getch();
  std::fputs("Abnormal program termination\n", stderr);
  std::exit(3);
}
