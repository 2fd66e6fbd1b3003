#include "terminalmodes.h"

#include <unistd.h>

#include <cerrno>

namespace dosplat {
namespace {

constexpr char kReset[] =
    "\x1b[?1016l"   // mouse positions in pixels
    "\x1b[?1006l"   // mouse reports as SGR sequences
    "\x1b[?1015l"   // mouse reports as decimal numbers
    "\x1b[?1005l"   // mouse reports in UTF-8
    "\x1b[?1003l"   // every motion reported
    "\x1b[?1002l"   // motion with a button down reported
    "\x1b[?1000l"   // presses and releases reported
    "\x1b[?1l"      // cursor keys send their normal sequences
    "\x1b>"         // the keypad sends its digits
    "\x1b[0m"       // plain characters
    "\x1b[?25h";    // the cursor shown

}  // namespace

void ResetTerminalModes() {
  const int saved = errno;
  const char* at = kReset;
  std::size_t left = sizeof kReset - 1;
  while (left > 0) {
    const ssize_t n = write(STDOUT_FILENO, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    at += n;
    left -= static_cast<std::size_t>(n);
  }
  errno = saved;
}

}  // namespace dosplat
