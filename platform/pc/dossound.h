// The run-time library's speaker calls: sound(Hz) starts a tone on the PC speaker through
// PIT counter 2 and the speaker gate, nosound() stops it.
#pragma once

void sound(unsigned frequency);
void nosound();
// This PC's one addition: non-zero when what the speaker plays can be heard, 0 when it goes
// nowhere (the speaker turned off, no sound device).
int speakerheard();
