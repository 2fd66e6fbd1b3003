// Leaving a phase before its end: the open file (the capture, or DATABASE.ZDH in the output
// phase) closed whole, the line given back, exit status 1. ESC in the input phase ends so, and
// so does a Ctrl-Break (the terminal gone, the system ending the program, Ctrl-C) in any phase.
#pragma once

constexpr int AbandonStatus = 1;

// `status`: another end than an abandon's, for a phase that stops before it began its work.
[[noreturn]] void AbandonPhase(int status = AbandonStatus);
// Takes Ctrl-Break for the driver.
void CatchBreak();
