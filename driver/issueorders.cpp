// The output phase: from the game's introduction to its main command prompt, the tax rate,
// the build, fleet and starbase orders, and leaving the game.
#include "issueorders.h"

#include <cstdio>

#include "clock.h"
#include "gameyear.h"
#include "modem.h"
#include "ordersgiven.h"
#include "orderwords.h"
#include "receipt.h"
#include "prompts.h"
#include "zdhinout.h"

namespace {

// The turn's reports are in REPORT.ZDH already: the game is told to delete them all.
void ToMainCommand() {
  SendString(ReturnKey);
  if (LookFor("Press Return", "View")) SendString(ReturnKey);
  if (WaitFor("Introduction")) SendString(ReturnKey);
  // The header screen with the game's year passes on the way to "(Press Return)".
  HeaderYear header;
  const int returnAsked = WaitFor("(Press Return)", [&header](char c) { header.Feed(c); });
  CheckGameYear(header.Year());
  if (returnAsked) {
    delay(OpeningPauseMs);
    SendString(ReturnKey);
  }
  for (int segment; (segment = LookForMany(List1)) != 5;) {
    if (segment == 3 || segment == 4) {  // "You have a world", "Press Return"
      SendString(ReturnKey);
    } else {  // undeleted reports or messages (or ESC): not shown, deleted
      SendString(NoReportsKeys);
      if (WaitFor("delete ALL")) SendString(YesKeys);
    }
  }
  SendString(ExpertModeKeys);
  if (WaitFor("MAIN COMMAND") && EnterCmdsOn != 0) UserCommands("->");
}

void TaxRateOrder() {
  if (TaxRate == NewRate) return;
  GivenOrder given{GivenOrder::Tax, TaxWords(NewRate, TaxRate)};
  given.value = NewRate;
  NoteOrder(given);
  SendString(TaxKeys(NewRate).c_str());
  KeysTyped(TaxKeys(NewRate));
  WaitForX("MAIN COMMAND");
  WaitFor("->");
  AnswerEnds();
}

}  // namespace

void IssueOrders() {
  LastReorder = 0;
  InitialMessage();
  LoadBase();
  File = std::fopen("DATABASE.ZDH", "r+b");
  if (!File) ErrorExit("Unable to open DATABASE.ZDH file for update.");
  InitModem();
  StartOrdersGiven();

  ToMainCommand();
  TaxRateOrder();
  BuildOrders();
  FleetOrders();
  StarbaseOrders();

  std::fclose(File);
  File = nullptr;
  const PhaseReceipt receipt = TakeReceipt();
  SendString(LeaveGameKeys);
  WaitForX("back to");
  CloseModem();
  ShowReceipt(receipt);
  if (!receipt.allTaken) PhaseStatus = NotTakenStatus;
  ExitMsg();
}
