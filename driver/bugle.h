// The end tune: seven bugle calls played on the PC speaker, note by note.
#pragma once

// Note frequencies in hertz; a rest is 0.
extern int l, g, c, e, h;
// Note lengths in milliseconds, set by SetTime from the length of a whole note.
extern int F, H, Q, E, S, Hd, Qd, Ed;

void SetTime(int Full);
// Sounds Freq for Duration ms, then looks at the keyboard: 0 after ESC, 1 after the gap.
int Sound1(int Freq, int Duration);

void Reveille();
void MessCall();
void Retreat();
void Drill();
void Recall();
void Assembly();
void Taps();

// Whether a call would be heard at all: not with the speaker turned off or no sound device,
// where the end screen does not wait for it.
bool BugleHeard();

// Plays the call BugleNumber names and moves BugleNumber on to the next.
void Bugle();
