// The serial layer's time base: hundredths of a second from the BIOS tick counter.
#include "async.h"
#include "clock.h"

uint32_t GetSystemHundreths() { return BiosTicks() * 100u / 18u; }

uint16_t DeltaTime(uint32_t start) { return static_cast<uint16_t>(GetSystemHundreths() - start); }
