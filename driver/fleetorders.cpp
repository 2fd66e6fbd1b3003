// Fleet orders, fleet by fleet: load, unload, detach, mission, rules of engagement, speed.
// Load, unload and detach must not be given twice: each is cleared in the fleet's record in
// DATABASE.ZDH as soon as the game has taken it.
#include "issueorders.h"
#include "ordersgiven.h"
#include "orderwords.h"
#include "modem.h"
#include "prompts.h"

int16_t MaxSpeed = 0;

void BackAtFleetCommand() {
  WaitForX("FLEET COMMAND");
  WaitFor("->");
  AnswerEnds();
}

void AnswerSpeedQuestion(FLEETS& fleet) {
  WaitFor("[");
  bool read = GetNumber(&MaxSpeed) != 0;
  const int speed = SpeedSent(fleet, read, MaxSpeed);
  SendString(SpeedAnswerKeys(speed).c_str());
  GivenOrder order{GivenOrder::Speed, FleetSubject(fleet) + ": " + SpeedWords(speed)};
  order.record = static_cast<int>(&fleet - Fleets);
  order.value = speed;
  NoteOrder(order);
}

namespace {

// A load or unload of record n, noted for the receipt.
void NoteTransports(GivenOrder::Kind kind, int n, int count) {
  GivenOrder order{kind, FleetSubject(Fleets[n]) + ": " +
                             (kind == GivenOrder::Load ? LoadWords(count) : UnloadWords(count))};
  order.record = n;
  order.value = count;
  NoteOrder(order);
}

void Load(int n) {
  FLEETS& fleet = Fleets[n];
  NoteTransports(GivenOrder::Load, n, fleet.LoadTT);
  SendString(LoadKeys(fleet).c_str());
  KeysTyped(LoadKeys(fleet));
  BackAtFleetCommand();
  ApplyLoad(fleet);
  WriteFleetRecord(static_cast<int16_t>(n));
}

void Unload(int n) {
  FLEETS& fleet = Fleets[n];
  NoteTransports(GivenOrder::Unload, n, fleet.UnloadTT);
  SendString(UnloadKeys(fleet).c_str());
  KeysTyped(UnloadKeys(fleet));
  BackAtFleetCommand();
  ApplyUnload(fleet);
  WriteFleetRecord(static_cast<int16_t>(n));
}

void RulesOfEngagement(const FLEETS& fleet) {
  GivenOrder order{GivenOrder::Roe, FleetSubject(fleet) + ": " + RoeWords(fleet, true)};
  order.record = static_cast<int>(&fleet - Fleets);
  order.value = fleet.ROE;
  NoteOrder(order);
  SendString(RoeKeys(fleet).c_str());
  KeysTyped(RoeKeys(fleet));
  // A fleet that "lacks the firepower" is not asked for a value.
  if (LookFor("indicates the ROE", "lacks the firepower")) {
    SendString(ValueKeys(fleet.ROE).c_str());
  }
  if (WaitFor("Press Return")) SendString(ReturnKey);
  BackAtFleetCommand();
}

void Speed(FLEETS& fleet) {
  SendString(SpeedKeys(fleet).c_str());
  KeysTyped(SpeedKeys(fleet));  // for the speed order AnswerSpeedQuestion notes
  AnswerSpeedQuestion(fleet);
  if (WaitFor("Press Return")) SendString(ReturnKey);
  BackAtFleetCommand();
}

}  // namespace

void FleetOrders() {
  SendString(ToFleetsKeys);
  BackAtFleetCommand();
  for (int n = 1; n <= NumFleets; ++n) {  // a detach order may have raised the count
    FLEETS& fleet = Fleets[n];
    if (fleet.ZDFleet == 0) continue;  // a fleet the game does not know
    bool again;
    bool speedAsked = false;
    do {
      if (fleet.LoadTT != 0) Load(n);
      if (fleet.UnloadTT != 0) Unload(n);
      DetachChain(n);
      again = (fleet.Status & RevisedMission) && GiveMission(n, speedAsked);
    } while (again);
    // A fleet that merged with the one it joined is gone (Mission -1). A mission's speed the
    // game did not ask for on the way is given as a speed order of its own.
    if ((fleet.Status & RevisedROE) && fleet.Mission >= 0) RulesOfEngagement(fleet);
    if (GivesSpeedOrder(fleet, speedAsked)) Speed(fleet);
  }
}
