// The devices on the PC's board and where they sit on the I/O bus.
#include "comport.h"
#include "pic8259.h"
#include "speaker.h"

namespace pcplat {

void InstallBoard() {
  static const bool installed = [] {
    MapPorts(0x20, 0x21, &Pic());
    for (int n = 1; n <= 4; ++n) MapPorts(Com(n).Base(), Com(n).Base() + 7, &Com(n));
    InstallSpeaker();
    return true;
  }();
  (void)installed;
}

}  // namespace pcplat
