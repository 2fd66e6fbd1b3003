// Detach orders: the fleets the planner split off a fleet, chained through Created, are
// detached one by one in chain order; the game numbers each new fleet.
#include "issueorders.h"
#include "modem.h"
#include "ordersgiven.h"
#include "orderwords.h"
#include "prompts.h"

namespace {

void Detach(int n, int m) {
  FLEETS& created = Fleets[m];
  GivenOrder given{GivenOrder::Detach, FleetSubject(Fleets[n]) + ": " + DetachWords(created)};
  given.record = m;
  given.source = n;
  given.fleet = created;
  NoteOrder(given);
  SendString(DetachKeys(n, m).c_str());
  KeysTyped(DetachKeys(n, m));
  SendString(ReturnKey);
  int segment;
  // Further questions ("speed for this fle", "Perform this Detach") take the default.
  while ((segment = LookForMany(List3)) == 2 || segment == 3) SendString(ReturnKey);
  int16_t number = 0;
  if (GetNumber(&number)) created.ZDFleet = number;  // stays 0 when it cannot be read
  if (LookFor("ROE for this fleet", "Press Return")) {
    SendString(ValueKeys(created.ROE).c_str());
    WaitFor("Press Return");
  }
}

}  // namespace

void DetachChain(int n) {
  for (int m; (m = FirstDetached(n)) != 0;) {
    if (Fleets[m].ZDFleet == 0) Detach(n, m);  // else done by an interrupted run
    SendString(ReturnKey);
    BackAtFleetCommand();
    UnlinkDetached(n, m);
    WriteFleetRecord(static_cast<int16_t>(n));
    WriteFleetRecord(static_cast<int16_t>(m));
  }
}
