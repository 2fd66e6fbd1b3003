// "Shell to DOS": the player's command interpreter, started directly, with the screen
// handed back to it until it ends.
#include <cstdio>
#include <cstdlib>

#include "conio.h"
#include "helpapp.h"
#include "process.h"
#include "screen.h"

namespace {
const char* Interpreter() {
  if (const char* comspec = std::getenv("COMSPEC"); comspec && *comspec) return comspec;
  if (const char* shell = std::getenv("SHELL"); shell && *shell) return shell;
  return "/bin/sh";
}
}  // namespace

void THelpApp::Shell() {
  SuspendScreen();
  clrscr();
  std::fputs("Type EXIT to return...\n", stdout);
  std::fflush(stdout);
  const char* comspec = Interpreter();
  if (spawnl(P_WAIT, comspec, comspec, nullptr) == -1) {
    std::printf("Unable to start %s.\n", comspec);
    std::fflush(stdout);
  }
  ResumeScreen();
}
