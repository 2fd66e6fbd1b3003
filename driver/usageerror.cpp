/*
 * Prints the fault, quoting the argument only when there is one, then the usage line and a help
 * hint.
 */
#include "usageerror.h"

#include <cstdio>

int UsageError(const char* who, const char* what, const char* arg, const char* usage) {
  if (arg)
    std::fprintf(stderr, "%s: %s '%s'\n", who, what, arg);
  else
    std::fprintf(stderr, "%s: %s\n", who, what);
  std::fprintf(stderr, "Usage: %s\nTry 'zdhinout --help' for more information.\n", usage);
  return UsageStatus;
}
