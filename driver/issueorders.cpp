/*
 * Runs the output phase from one plan: its order steps are typed while File is open for update,
 * then the receipt is taken and the End step given. The read-back needs the game still open, so
 * leaving it comes last.
 */
#include "issueorders.h"

#include <cstdio>

#include "modem.h"
#include "orderplan.h"
#include "ordersgiven.h"
#include "orderwalk.h"
#include "phasescreens.h"
#include "receipt.h"
#include "zdhinout.h"

void IssueOrders() {
  InitialMessage();
  LoadBase();
  File = std::fopen("DATABASE.ZDH", "r+b");
  if (!File) ErrorExit("Unable to open DATABASE.ZDH file for update.");
  InitModem();
  StartOrdersGiven();
  // The steps as the preview shows them, the year's earlier runs counted for the read-back.
  const OrderPlan plan = PlanOrders(KindsOf(OrdersGiven));

  StartSteps();
  for (const Step& step : plan.steps)
    if (step.kind != OrderKind::Receipt && step.kind != OrderKind::End) GiveStep(step);

  // With File null, WriteFleetRecord returns at once, so no fleet record changes during the
  // read-back.
  std::fclose(File);
  File = nullptr;
  const PhaseReceipt receipt = TakeReceipt(plan.Find(OrderKind::Receipt));
  if (const Step* end = plan.Find(OrderKind::End)) GiveStep(*end);
  CloseModem();
  ShowReceipt(receipt);
  if (!receipt.allTaken) PhaseStatus = NotTakenStatus;
  ExitMsg();
}
