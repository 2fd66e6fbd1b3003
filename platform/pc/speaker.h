// The PC speaker: port 0x61 bits 0 (timer 2 gate) and 1 (speaker data) with PIT counter 2.
// The speaker sounds at 1193181 / divisor Hz while both bits are set and counter 2 runs a
// periodic mode; otherwise it is silent. Each change is handed to a tone sink: the host's
// speaker output (platform/audio, chosen by ZDH_SPEAKER) unless a test installs its own.
#pragma once

#include <cstdint>

#include "tone.h"

namespace pcplat {

constexpr uint16_t SpeakerGatePort = 0x61;

// Puts the timer at 0x40-0x43 and the speaker gate at 0x61 on the I/O bus. Idempotent; the
// first use of the speaker's ports must come after it.
void InstallSpeaker();

// The frequency the speaker sounds at now, 0 when silent.
double SpeakerHz();

// Whether what the speaker plays is heard, through the sink it plays to now.
bool SpeakerHeard();

// Hands the speaker to another sink (nullptr: back to the host output). The caller keeps
// ownership. The old sink is silenced and the new one takes over the current sound.
void SetSpeakerSink(audioplat::ToneSink* sink);

}  // namespace pcplat
