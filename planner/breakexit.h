// The planner's answer to Ctrl-Break (the terminal gone, with or without its hang-up signal;
// the system ending the program; Ctrl-C): the orders confirmed so far are written as Quit writes them, the terminal is handed
// back, and the planner ends with BreakStatus.
#pragma once

constexpr int BreakStatus = 4;

// Takes Ctrl-Break for the planner; again after the text screen library took the signals.
void CatchBreak();
