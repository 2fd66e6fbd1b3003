// Test support: run a program in a directory with given standard input bytes.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "scratch.h"

namespace zdtest {

struct RunResult {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out, err;
};

// Runs `program args` in the current directory with `input` on standard input.
inline RunResult RunProgram(const std::string& program, const std::string& args, const std::string& input) {
  WriteFile(".stdin", input);
  std::string cmd = "'" + program + "' " + args + " <.stdin >.stdout 2>.stderr";
  int rc = std::system(cmd.c_str());
  RunResult r;
  if (rc != -1 && WIFEXITED(rc)) r.status = WEXITSTATUS(rc);
  r.out = ReadFile(".stdout");
  r.err = ReadFile(".stderr");
  std::remove(".stdin");
  std::remove(".stdout");
  std::remove(".stderr");
  return r;
}

}  // namespace zdtest
