/*
 * Scales the process CPU clock's seconds and nanoseconds to fractional milliseconds, and gives the
 * benches an ErrorExit that never returns.
 */
#include "benchsupport.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "zdcomm.h"

[[noreturn]] void ErrorExit(const char* Text) {
  std::fprintf(stderr, "%s\n", Text);
  std::exit(3);
}

namespace zdtest {

double CpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

}  // namespace zdtest
