// The PC's I/O port space: inportb/outportb reach the device models mapped onto it.
// Ports with no device read 0xFF, as a floating ISA bus does; writes to them are lost.
#pragma once

#include <cstdint>

namespace pcplat {

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual uint8_t In(uint16_t port) = 0;
  virtual void Out(uint16_t port, uint8_t value) = 0;
};

constexpr uint16_t IoSpace = 0x400;  // the ISA decodes ten address bits

// Maps ports first..last (inclusive) to a device; the caller keeps ownership.
void MapPorts(uint16_t first, uint16_t last, PortDevice* device);
// Removes every mapping of the device.
void UnmapPorts(PortDevice* device);

}  // namespace pcplat

unsigned char inportb(unsigned port);
void outportb(unsigned port, unsigned char value);
