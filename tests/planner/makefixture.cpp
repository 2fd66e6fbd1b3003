// Writes the sample turn into a directory: zdh_planner_fixture DIR
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "sampleturn.h"

[[noreturn]] void ErrorExit(const char* Text) {
  std::fprintf(stderr, "%s\n", Text);
  std::exit(3);
}

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  WriteSampleTurn(argv[1]);
  return 0;
}
