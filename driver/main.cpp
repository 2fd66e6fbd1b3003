#include <cstdio>

#include "zdhinout.h"

int main(int argc, char** argv) {
  int status = DriverMain(argc, argv);
  std::fflush(stdout);
  return status;
}
