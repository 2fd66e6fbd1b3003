// The screens that open and close both phases.
#include "phasescreens.h"

#include "bugle.h"
#include "conio.h"
#include "keyboard.h"
#include "unattended.h"

void InitialMessage() {
  struct Piece {
    int color;
    const char* text;
  };
  // Printed in this order with nothing put between them, so the spaces and line ends belong to the
  // texts. A line in two colours is two pieces: the light green one that ends in "appears to be "
  // has no line end, and the white "not responding, " goes on beside it.
  static const Piece pieces[] = {
      {YELLOW, "Welcome to the Zephran Dominion Helper Input/Output Program.\r\n\n"},
      {LIGHTGREEN, "This program waits for selected text sequences from Zephran Dominion \r\n"},
      {LIGHTGREEN, "to determine its next action.  Line noise or unforseen conditions may \r\n"},
      {LIGHTGREEN, "cause an indefinite wait.  If the program appears to be "},
      {WHITE, "not responding, \r\n"},
      {WHITE, "press the ESC key "},
      {LIGHTGREEN, "until a message is displayed with futher instructions.\r\n\n"},
      {LIGHTCYAN, "If you are experiencing repeated waits or "},
      {WHITE, "garbled data, "},
      {LIGHTCYAN, "enter the responses \r\n"},
      {LIGHTCYAN, "to quit the program, exit the DOS shell, and logoff the BBS.  Then call the \r\n"},
      {LIGHTCYAN, "BBS and try again.  If the problem persists, "},
      {WHITE, "try running at a lower baud rate. \r\n"},
      {LIGHTCYAN, "It is OK to rerun either phase as often as needed to complete the process. \r\n"},
      {LIGHTCYAN, "\r\n\n"},
      {LIGHTMAGENTA, "Press any key to continue.\r\n\n"},
  };
  clrscr();
  gotoxy(1, 15);
  for (const Piece& p : pieces) {
    textcolor(p.color);
    cputs(p.text);
  }
  GetKey();  // any key; the scan code of an extended key is dropped
}

// The reminder to leave the DOS shell is printed before the test, so an unattended run shows it
// too; the rest needs both a player and a bugle that can be heard.
void ExitMsg() {
  textcolor(YELLOW);
  cputs("\r\n\nBe sure to EXIT your DOS shell at this time to \r\n");
  cputs("insure a clean termination of Zephran Dominion. \r\n");
  if (Unattended() || !BugleHeard()) return;  // nobody to hear it, or nothing to hear: no wait
  textcolor(GREEN);
  // Shown ahead of Bugle(), since the way to stop the call is of no use once it is over.
  cputs("\r\nThe bugle call can be terminate by pressing ESC. \r\n\n");
  Bugle();
}

