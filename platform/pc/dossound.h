// The run-time library's speaker calls: sound(Hz) starts a tone on the PC speaker through
// PIT counter 2 and the speaker gate, nosound() stops it.
#pragma once

void sound(unsigned frequency);
void nosound();
