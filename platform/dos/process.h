// Programs: starting one as DOS's spawn calls do (the program itself, no command interpreter
// in between, its arguments as given), and the running program's own file.
#pragma once

#include <string>

constexpr int P_WAIT = 0;   // wait for the program and return its exit status

// spawnl(P_WAIT, path, arg0, ..., nullptr): the program's exit status (128 + the signal when
// a signal ended it), -1 when it cannot be started. A path without a directory is looked up
// along PATH.
int spawnl(int mode, const char* path, const char* arg0, ...);

// The running program's own file with its full path, as DOS gives it to a program; empty
// when the system cannot tell.
std::string ProgramFile();
