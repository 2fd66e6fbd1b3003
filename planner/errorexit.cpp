// The planner's fatal exit: the message, a key, and an abnormal end with status 3.
#include <cstdio>
#include <cstdlib>

#include "conio.h"
#include "screen.h"
#include "zdcomm.h"

[[noreturn]] void ErrorExit(const char* Text) {
  SuspendScreen();
  std::printf("%s\n", Text);
  std::printf("Press any key to exit.\n");
  std::fflush(stdout);
  getch();
  dosplat::RestoreConsole();
  std::fputs("Abnormal program termination\n", stderr);
  std::fflush(stderr);
  std::_Exit(3);
}
