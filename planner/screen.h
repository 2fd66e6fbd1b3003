// Handing the terminal over and taking it back: for the DOS shell and for a fatal exit.
#pragma once

// Puts the terminal back as it was before the planner's screen started (no-op without one).
// For the graphics (`graphics` true) the planner's own screen stays, cleared: their texts go
// there, never onto the player's own screen, which zdhelp leaves as it found it.
void SuspendScreen(bool graphics = false);
// Takes the terminal again and redraws the whole application.
void ResumeScreen();

// Alt and a letter sent as ESC and the letter, in every terminal that takes the request (the
// text screen library asks only the terminals it knows as xterm); false gives back the
// terminal's own setting.
void AltSendsEscape(bool on);
