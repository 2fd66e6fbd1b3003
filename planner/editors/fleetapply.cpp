/*
 * Writes the typed orders into the fleet's record: units first, then the orders, then a target's
 * destination, and last the travel time, which is worked out from the finished record. The orders
 * must have passed CheckFleetOrders and WorkOutSpeed before, because nothing is checked again here
 * and the fields are emptied at the end.
 */
#include "fleetapply.h"

#include "fleetdetach.h"
#include "fleetfields.h"
#include "fleettraveltime.h"

namespace {
int16_t Word(int value) { return static_cast<int16_t>(value); }
}  // namespace

int ApplyFleetOrders(int Fleet) {
  FLEETS& f = Fleets[Fleet];

  int DetachOn = 0;
  const int record = DetachRecord();
  for (int u = 0; u < MaxUnits; ++u) {
    const int d = FieldNumber(DetachField + u);
    // With no free record the units would leave the fleet and arrive nowhere, so the caller
    // refuses such a detach beforehand.
    if (record != 0) Fleets[record].Units[u] = Word(d);
    f.Units[u] = Word(f.Units[u] - d);
    DetachOn += d;
  }

  if (!FieldEmpty(MissionField)) {
    f.Status |= RevisedMission;
    f.Mission = Word(FieldNumber(MissionField));
  }
  // A typed 0 counts like an empty field here: the old coordinate stays and no revision is marked.
  if (const int x = FieldNumber(XField)) {
    f.Status |= RevisedMission;
    f.XDest = Word(x);
  }
  if (const int y = FieldNumber(YField)) {
    f.Status |= RevisedMission;
    f.YDest = Word(y);
  }
  if (const int z = FieldNumber(JoinToField)) {
    f.Status |= RevisedMission;
    f.JoinTo = Word(z);
  }
  if (!FieldEmpty(ROEField)) {
    f.Status |= RevisedROE;
    f.ROE = Word(FieldNumber(ROEField));
  }
  if (!FieldEmpty(SpeedField)) {
    // A new mission order asks for the speed too.
    if (!(f.Status & RevisedMission)) f.Status |= RevisedSpeed;
    f.Speed = Word(FieldNumber(SpeedField));
  }
  if (!FieldEmpty(LoadField)) f.LoadTT = Word(FieldNumber(LoadField));
  if (!FieldEmpty(UnloadField)) f.UnloadTT = Word(FieldNumber(UnloadField));

  // The bounds on JoinTo keep the index inside the table.
  if (f.Mission == 4 && f.JoinTo >= 1 && f.JoinTo < StarbaseSlots) {
    f.XDest = Starbases[f.JoinTo].XDest;
    f.YDest = Starbases[f.JoinTo].YDest;
  } else if (f.Mission == 13 && f.JoinTo >= 1 && f.JoinTo < FleetSlots) {
    f.XDest = Fleets[f.JoinTo].XDest;
    f.YDest = Fleets[f.JoinTo].YDest;
  }
  f.ETA = Word(TravelTime(f));

  ClearFleetFields();
  return DetachOn;
}
