// Watching the link work: takes COM1 over (ZDH_COM1 names the line), shows what arrives and
// types what the operator types, paced like the driver's keystroke strings.
//   serial_demo [baud]   -- baud 0 (default) leaves the line as found; see README.md
// Keys: a line typed here is sent with SendString when Enter is pressed; ESC ends.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "clock.h"
#include "conio.h"
#include "modem.h"
#include "zdhinout.h"

int main(int argc, char** argv) {
  Port = 1;
  Baud = static_cast<uint16_t>(argc > 1 ? std::atoi(argv[1]) : 0);
  InitModem();
  std::printf("COM1 open. Type a line and Enter to send it paced (\"~\" pause, \"!\" Enter, "
              "\";\" adds a space); ESC ends.\r\n");
  std::fflush(stdout);
  std::string line;
  for (;;) {
    char c;
    while (AsyncReceive(&c)) {
    }
    std::fflush(stdout);
    if (kbhit()) {
      int k = getch();
      if (k == 27) break;
      if (k == 0) {
        getch();
        continue;
      }
      if (k == '\r' || k == '\n') {
        line += '\r';
        uint64_t start = dosplat::CurrentClock().Millis();
        SendString(line.c_str());
        std::printf("\r\n[sent %zu characters in %llu ms]\r\n", line.size(),
                    static_cast<unsigned long long>(dosplat::CurrentClock().Millis() - start));
        line.clear();
      } else if (k == 8 || k == 127) {
        if (!line.empty()) line.pop_back();
      } else {
        line += static_cast<char>(k);
      }
      continue;
    }
    delay(5);
  }
  CloseModem();
  std::printf("\r\nCOM1 given back.\r\n");
  return 0;
}
