// Handing the terminal over and taking it back: for the DOS shell and for a fatal exit.
#pragma once

// Puts the terminal back as it was before the planner's screen started (no-op without one).
void SuspendScreen();
// Takes the terminal again and redraws the whole application.
void ResumeScreen();
