// Ctrl-Break as DOS gave it: the host's hang-up (the terminal went away), termination (the
// system asks the program to end) and interrupt (Ctrl-C) signals reach the program through the
// handler installed with ctrlbrk. The handler never runs inside the signal: the signal only
// marks the break and wakes a waiting key read, and the handler runs at the next place where
// DOS looked for Ctrl-Break (a key check or key wait, or CheckBreak).
#pragma once

// The handler returns non-zero to go on, 0 to end the program as the signal would. Calling
// ctrlbrk again takes the signals back from whatever took them meanwhile.
void ctrlbrk(int (*handler)(void));

namespace dosplat {

// Runs the handler when a break is waiting (not while the handler itself runs: a second
// signal during it is kept, never handled inside it).
void CheckBreak();
// A wait woke for BreakWaitFd: empties it (the break itself stays marked for CheckBreak).
void TakeBreakWake();
// A break waits to be handled.
bool BreakPending();
// From now on the console's terminal going away (hung up, an error on it: its window closed,
// the link dropped) is a break as the hang-up signal is, also where that signal is ignored or
// never comes: for a program that has nothing to do without its terminal. Only a console that
// is a terminal now is watched.
void BreakAtConsoleEnd();
// Looks at once whether the watched terminal went away; if so the break waits (CheckBreak
// also looks, at most every few milliseconds). True when it is gone.
bool ConsoleEnded();
// Readable while a break waits; -1 before the first ctrlbrk.
int BreakWaitFd();
// The console's own use of the three signals: without a handler they put the terminal back
// and end the program as the signal does; with one, they are breaks.
void CatchBreakSignals();

}  // namespace dosplat
