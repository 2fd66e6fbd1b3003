/*
 * Routes port reads and writes through a table with one atomic device pointer per port, so a
 * lookup takes no lock. InstallBoard runs before the lookup, so even the first access finds the
 * board's devices.
 */
#include "iobus.h"

#include <array>
#include <atomic>

#include "comport.h"

namespace pcplat {
namespace {

std::array<std::atomic<PortDevice*>, IoSpace> bus{};

}  // namespace

void MapPorts(uint16_t first, uint16_t last, PortDevice* device) {
  for (unsigned p = first; p <= last && p < IoSpace; ++p) bus[p].store(device);
}

void UnmapPorts(PortDevice* device) {
  for (auto& slot : bus) {
    // A failed exchange overwrites expected, so it is set afresh for each slot.
    PortDevice* expected = device;
    slot.compare_exchange_strong(expected, nullptr);
  }
}

}  // namespace pcplat

unsigned char inportb(unsigned port) {
  pcplat::InstallBoard();
  port &= pcplat::IoSpace - 1;
  pcplat::PortDevice* d = pcplat::bus[port].load();
  return d ? d->In(static_cast<uint16_t>(port)) : 0xFF;
}

void outportb(unsigned port, unsigned char value) {
  pcplat::InstallBoard();
  port &= pcplat::IoSpace - 1;
  pcplat::PortDevice* d = pcplat::bus[port].load();
  if (d) d->Out(static_cast<uint16_t>(port), value);
}
