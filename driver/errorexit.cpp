// The driver's fatal exit: clean up, tell the player, wait for a key, end with status 3.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "conio.h"
#include "dosfile.h"
#include "zdhinout.h"

namespace {

// The messages start on a line of their own; an empty first one only ends the line the
// screen stands in, or shows an empty line.
[[noreturn]] void Finish(const char* first, const char* second) {
  if (CloseModemOnError) {
    void (*close)() = CloseModemOnError;
    CloseModemOnError = nullptr;
    close();
  }
  std::fflush(stdout);
  const bool midLine = wherex() != 1;
  if (midLine) std::printf("\n");
  if (first[0] || !midLine) std::printf("%s\n", first);
  if (second && std::strcmp(second, first) != 0) std::printf("%s\n", second);
  std::printf("Press any key to exit.\n");
  std::fflush(stdout);
  // A preview run from a script does not wait for a key that no one will press.
  if (!PreviewOn || isatty(0)) getch();
  std::fputs("Abnormal program termination\n", stderr);
  std::exit(3);
}

}  // namespace

[[noreturn]] void ErrorExit(const char* Text) {
  static bool reporting = false;
  static char first[256];  // the error that started the exit
  if (reporting) Finish(first, Text);  // the exit's own save failed as well
  reporting = true;
  std::snprintf(first, sizeof first, "%s", Text);
  if (File) {
    std::fclose(File);
    File = nullptr;
  }
  if (ConfigRead && !PreviewOn) SaveCFGData();  // a preview writes no file
  Finish(first, nullptr);
}
