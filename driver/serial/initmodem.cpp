// Taking the COM port over for a phase and giving it back.
#include <cstdio>
#include <cstdlib>

#include "async.h"
#include "conio.h"
#include "modem.h"
#include "zdhinout.h"

// InitModem puts up a message, opens the port with 8 data bits, no parity and one stop bit, and
// wipes the message when the open returns, so it stays only if the open hangs. Baud chooses the
// way in and CloseModem takes the matching way out; 0 leaves the line's rate and format as found.
void InitModem() {
  clrscr();
  gotoxy(1, 13);
  textcolor(LIGHTGRAY);
  cputs("You should not see this message remain on the screen. \r\n");
  cputs("\nIf you do, you must reboot your computer, run ZDHINOUT, \r\n");
  cputs("then select option 4 to enter a baud rate for the BBS.\r\n");
  cputs("\nI would appreciate knowing what configuration of computer,\r\n");
  cputs("modem and communication software you are using. Please contact\r\n");
  cputs("me at one of the addresses in the README.TXT file.\r\n");
  std::fflush(stdout);

  Async_Init();
  int opened = 0;
  if (Port >= 1 && Port <= 4) {
    if (Baud != 0) opened = Async_Open(Port - 1, Baud, 'N', 8, 1, 32000, 0);
    else opened = AsyncOpenX(Port - 1, 2400, 'N', 8, 1, 32000, 0);  // 2400: any valid key
  }
  clrscr();
  if (!opened) {
    std::printf("Error opening COM%1d\n", Port);
    std::printf("Running ZDH.BAT to set the correct COM port number may solve the problem.\n");
    std::fflush(stdout);
    std::exit(1);
  }
  // Set only once the port is open, so there is something to close.
  CloseModemOnError = CloseModem;
}

void CloseModem() {
  CloseModemOnError = nullptr;
  if (Baud != 0) Async_Close(Port - 1);
  else AsyncCloseX(Port - 1);
}
