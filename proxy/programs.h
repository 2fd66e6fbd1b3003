// The helper's programs that the gateway starts: zdhinout for a phase, zdhelp for the
// planner. Each is looked up beside zdhproxy first, then on PATH, and started with an
// argument vector (never through a shell), in the current directory, on this terminal.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zdproxy {

// The program's path, or an empty string when it is nowhere to be found.
std::string FindProgram(const std::string& name);

// The child's standard input, output and error: a descriptor each, -1 for the gateway's own.
struct ChildStdio {
  int in = -1, out = -1, err = -1;
  bool ownGroup = false;  // the child leads a process group of its own (ended as a whole)
};

// Starts `argv` (argv[0] a path) with `extraEnv` ("NAME=value") added to the environment.
// Returns the child's process id, or -1 with the reason in *error.
pid_t StartProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                   std::string* error, const ChildStdio& stdio = {});

// After a SIGCHLD: true when `*child` has ended, with its wait status in *status and *child
// set to -1. With no child of ours (-1), whatever else has ended is reaped (a program
// started from a helper's own shell).
bool ChildEnded(pid_t* child, int* status);

// The environment that gives the driver the gateway's line, whichever COM port CONFIG.ZDH names.
std::vector<std::string> LineEnvironment(const std::string& lineName);

}  // namespace zdproxy
