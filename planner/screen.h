// Handing the terminal over and taking it back: for the DOS shell and for a fatal exit.
#pragma once

// Puts the terminal back as it was before the planner's screen started (no-op without one).
void SuspendScreen();
// Takes the terminal again and redraws the whole application.
void ResumeScreen();

// Alt and a letter sent as ESC and the letter, in every terminal that takes the request (the
// text screen library asks only the terminals it knows as xterm); false gives back the
// terminal's own setting.
void AltSendsEscape(bool on);
