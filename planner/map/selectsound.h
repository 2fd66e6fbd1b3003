// The short tones on the PC speaker that acknowledge a click.
#pragma once

extern int SoundOn;         // 1: tones on
extern int SelectedSound;   // an accepted click, Hz
extern int BoxSoundFreq;    // a box hit, Hz
extern int SoundDelay;      // length of a tone, ms

// The speaker on at the frequency, the delay, the speaker off.
void Tone(int Freq, int Delay);
void SoundSelected();
