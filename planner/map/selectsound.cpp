#include "selectsound.h"

#include "clock.h"
#include "dossound.h"

int SoundOn = 1;
int SelectedSound = 500;
int BoxSoundFreq = 500;
int SoundDelay = 8;

// Holds the caller up for the whole delay, since the speaker is switched off only after it.
void Tone(int Freq, int Delay) {
  sound(static_cast<unsigned>(Freq));
  delay(static_cast<unsigned>(Delay));
  nosound();
}

void SoundSelected() {
  if (SoundOn) Tone(SelectedSound, SoundDelay);
}
