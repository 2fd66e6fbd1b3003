// The game's directory belongs to one program at a time: the planner or one phase of the
// driver. Each takes it at start, before it reads or writes a file there, and keeps it until
// it ends; a program started meanwhile is told who has it and ends without changing anything.
#pragma once

#include <cstddef>

// Takes the current directory for `who` (such as "zdhelp" or "zdhinout build") for the rest
// of the run. False when another program has it: `message` then says which, ready to show.
bool HoldGameDirectory(const char* who, char* message, std::size_t size);
