#include "announcement.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "conio.h"
#include "keyboard.h"
#include "modem.h"
#include "prompts.h"
#include "zdhinout.h"

namespace {

// The player's own empire number: the digits after the first character of the owner id.
int OwnEmpireNumber() { return MyOwnerId[0] ? std::atoi(MyOwnerId + 1) : 0; }

}  // namespace

bool AnnouncementDue() { return CurrYear % 10 == 5 && CurrYear != Year; }

bool AnnouncementWanted() {
  const char* choice = std::getenv("ZDH_ANNOUNCEMENT");
  return choice == nullptr || choice[0] == 0 || std::strcmp(choice, "on") == 0;
}

void IssueAnnouncement() {
  if (!AnnouncementWanted()) {
    // Nothing is sent and the year is not marked: turned on again, it goes out this year.
    textcolor(LIGHTMAGENTA);
    cputs("\r\n\nThe message to every other empire, due this year, is turned off "
          "(ZDH_ANNOUNCEMENT).\r\n");
    return;
  }
  textcolor(LIGHTMAGENTA);
  cputs("\r\n\n\nThe message to follow is issued once every ten years to each player.\n\r");
  textcolor(WHITE);
  cputs("\r\nPress any key to continue.\n\r");
  GetKey();
  SendString("g \r");
  int own = OwnEmpireNumber();
  for (int Index = 1; Index <= NumEmpireLines; ++Index) {
    if (Index == own) continue;
    WaitFor("->");
    char String[32];
    std::snprintf(String, sizeof String, "c;%d\r", Index);
    SendString(String);
    WaitFor("1->");
    SendStringFast("Using Zephran Dominion Helper (ZDHELP16.ZIP).  Try it.  You'll LOVE it!");
    SendString("\r\r;s;y;\r;q;n\r");
  }
  SendString("q\r");
  WaitFor("MAIN COMMAND");
  Year = CurrYear;
  SaveCFGData();
}
