// Writes the sample turn into a directory: zdh_planner_fixture DIR [dense]
// (dense: the player's planets side by side on a 27 x 27 galaxy)
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "sampleturn.h"

[[noreturn]] void ErrorExit(const char* Text) {
  std::fprintf(stderr, "%s\n", Text);
  std::exit(3);
}

int main(int argc, char* argv[]) {
  const bool dense = argc == 3 && std::string(argv[2]) == "dense";
  if (argc != 2 && !dense) {
    std::fprintf(stderr, "usage: %s DIR [dense]\n", argv[0]);
    return 2;
  }
  if (dense) {
    FillDenseGalaxy();
    WriteTurn(argv[1]);
  } else {
    WriteSampleTurn(argv[1]);
  }
  return 0;
}
