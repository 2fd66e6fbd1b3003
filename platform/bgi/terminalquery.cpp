#include "terminalquery.h"

#include <errno.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "clock.h"

namespace bgiplat {

const char kTerminalQuestions[] =
    "\x1b[?1;1;0S"    // colour registers
    "\x1b[?2;1;0S"    // the largest picture
    "\x1b[14t"        // the text area in pixels
    "\x1b[16t"        // a cell in pixels
    "\x1b[?1016$p"    // mouse reports in pixels
    "\x1b[1;1'z\x1b['|\x1b[0'z"  // the DEC locator's position, in pixels
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"  // kitty's graphics protocol
    "\x1b[c";         // primary device attributes

namespace {

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool AskTerminal(int in, int out, unsigned timeoutMs, TerminalAnswers* answers,
                 std::string* typed) {
  *answers = TerminalAnswers{};
  ReplyScanner scanner(answers);
  dosplat::Clock& clock = dosplat::CurrentClock();
  if (WriteAll(out, kTerminalQuestions, sizeof kTerminalQuestions - 1)) {
    const uint64_t start = clock.Millis();
    while (!answers->attributes) {
      const uint64_t spent = clock.Millis() - start;
      if (spent >= timeoutMs) break;
      struct pollfd p{in, POLLIN, 0};
      if (poll(&p, 1, 0) > 0) {
        char buf[256];
        ssize_t n = read(in, buf, sizeof buf);
        if (n > 0) {
          scanner.Feed(buf, static_cast<std::size_t>(n));
          continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;  // the terminal is gone
      }
      // Over as soon as a byte comes on the terminal (or after a few milliseconds).
      clock.Idle(static_cast<unsigned>(std::min<uint64_t>(timeoutMs - spent, 10)));
    }
  }
  scanner.Finish();
  *typed = scanner.Kept();
  return answers->attributes;
}

WindowSize TerminalWindowSize(int fd) {
  WindowSize size;
  struct winsize ws;
  std::memset(&ws, 0, sizeof ws);
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0) return size;
  size.columns = ws.ws_col;
  size.rows = ws.ws_row;
  size.width = ws.ws_xpixel;
  size.height = ws.ws_ypixel;
  return size;
}

}  // namespace bgiplat
