// How the text screen starts: FINAL CUT's terminal queries that the planner has no use for
// are left out, since a terminal that does not answer one makes the start wait for it.
// (FINAL CUT 0.8 runs its terminal detection, the answerback query among it, whatever its
// start options say: that wait is the library's.)
#pragma once

// Call before the application object is made.
void UseQuickTerminalStart();
