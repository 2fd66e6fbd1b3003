#include "dossound.h"

#include <cstdint>

#include "iobus.h"
#include "pit.h"
#include "speaker.h"

namespace {

constexpr uint16_t kCounter2 = pcplat::PitCounter0 + 2;
constexpr unsigned char kCounter2SquareWave = 0xB6;  // counter 2, low then high byte, mode 3
constexpr unsigned char kSpeakerBits = 0x03;         // timer 2 gate and speaker data

}  // namespace

void sound(unsigned frequency) {
  if (frequency <= 18) return;  // the divisor would not fit the counter's 16 bits
  pcplat::InstallSpeaker();
  const unsigned divisor = static_cast<unsigned>(pcplat::PitClockHz / frequency);
  outportb(pcplat::PitControl, kCounter2SquareWave);
  outportb(kCounter2, static_cast<unsigned char>(divisor & 0xFF));
  outportb(kCounter2, static_cast<unsigned char>(divisor >> 8));
  outportb(pcplat::SpeakerGatePort, inportb(pcplat::SpeakerGatePort) | kSpeakerBits);
}

int speakerheard() {
  pcplat::InstallSpeaker();
  return pcplat::SpeakerHeard() ? 1 : 0;
}

void nosound() {
  pcplat::InstallSpeaker();
  outportb(pcplat::SpeakerGatePort,
           inportb(pcplat::SpeakerGatePort) & static_cast<unsigned char>(~kSpeakerBits));
}
