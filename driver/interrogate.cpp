// The input phase: walk the game's menus, record the capture, build the database, leave.
#include <cstdio>

#include "announcement.h"
#include "capture.h"
#include "clock.h"
#include "conio.h"
#include "buildbase.h"
#include "gamelists.h"
#include "interrogate.h"
#include "orderwalk.h"
#include "phasescreens.h"
#include "dosfile.h"
#include "modem.h"
#include "prompts.h"
#include "yearorders.h"
#include "turnhistory.h"
#include "zdhinout.h"

namespace {

// The turn's notices before the main menu: shown non-stop and kept.
void ReadNotices() {
  // A 0 is answered like 1 and 2; only a 5 ends the loop, so after the other results the wait
  // starts again.
  do {
    Segment = LookForMany(List1);
    switch (Segment) {
      case 0:
      case 1:
      case 2:
        SendString("ns\r");
        WaitForY("delete ALL");
        SendString("n\r");
        break;
      case 3: PassThroughToMainMenu(); break;
      case 4: SendString("\r"); break;
    }
  } while (Segment != 5);
}

// File goes back to null so that ErrorExit does not close it twice and WriteFile writes nothing.
void CloseCapture() {
  if (File) std::fclose(File);
  File = nullptr;
  FileOutOn = 0;
}

// Leaves the game and hangs up before the capture is closed; the caller returns at once, so no
// build runs on a capture without planet data.
void GiveUpWithoutPlanetData() {
  textcolor(LIGHTRED);
  cputs("\r\n\nUnable to collect planet data at this time.  \r\n");
  cputs("Run again after ZD maintenance has been run. \r\n\n");
  textcolor(LIGHTMAGENTA);
  cputs("Press any key to exit.\r\n\n");
  getch();
  SendString("\r q;y\r");
  WaitForX("back to");
  CloseModem();
  CloseCapture();
}

}  // namespace

void Interrogate() {
  InitialMessage();
  InitModem();
  File = dosfopen("INPUT.ZDH", "wt");
  if (!File) ErrorExit("Unable to open INPUT.ZDH file for output.");

  SendString("\r");
  if (LookFor("Press Return", "View")) SendString("\r");
  LookFor("Introduction", "Press Return");
  SendString("\r");
  FileOutOn = 1;
  WaitForY("(Press Return)");
  delay(1000);
  SendString("\r");
  WriteFile("\nMessages and Reports: \n");
  ReadNotices();
  WriteFile("\nAll reports seen. \n");

  SendString("x\r");
  WaitForY("MAIN COMMAND");
  SendString("t\r");
  if (!LookFor("[A]->", "(Press Return)")) {
    GiveUpWithoutPlanetData();
    return;
  }
  SendString("a;l;ns\r");
  WaitForY("Press Return");
  SendString("\r");
  WaitForY("MAIN COMMAND");
  SendString("p;a;y\r;q\r");

  WaitForY("MAIN COMMAND");
  SendString("g;p;o;i\r");
  SendString(LookFor("Press Return", "non-stop") ? "\r;q\r" : "ns\r;q\r");

  WaitForY("MAIN COMMAND");
  SendString("p\r");
  WaitForY("PLANET COMMAND");
  SendString("d;l\r");
  SendString(LookFor("PLANET COMMAND", "non-stop") ? "q\r" : "ns\r;q\r");

  WaitForY("MAIN COMMAND");
  Converse(StarbaseList(0).Exchanges(), EscapeMeans::EndsInput);
  Converse(FleetList(0).Exchanges(), EscapeMeans::EndsInput);

  CloseCapture();

  // The turn's files are on the disk before the announcement, which only adds its year to
  // CONFIG.ZDH.
  BuildBase();
  KeepBuiltTurn();
  ResetOrdersOfYear(CurrYear);  // the orders given in an earlier year are done with
  if (AnnouncementDue()) IssueAnnouncement();
  SendString("q;y\r");
  WaitForX("back to");
  CloseModem();
  ExitMsg();
}
