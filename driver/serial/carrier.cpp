// Carrier detect: bit 7 of the modem status register, bit 3 its change since the last read.
#include "carrier.h"

#include "async.h"
#include "iobus.h"
#include "zdcomm.h"

namespace {

constexpr uint8_t Dcd = 0x80, DeltaDcd = 0x08;

bool carrierSeen = false;

}  // namespace

bool CarrierLost() {
  if (Port < 1 || Port > 4 || !Async[Port - 1].Open_Flag) return false;
  const uint8_t msr = inportb(static_cast<uint16_t>(Async[Port - 1].Base + 6));
  if (msr & Dcd) {
    carrierSeen = true;
    return false;
  }
  return carrierSeen || (msr & DeltaDcd);
}
