// Fleet orders, fleet by fleet: load, unload, detach, mission, rules of engagement, speed.
// Load, unload and detach must not be given twice: each is cleared in the fleet's record in
// DATABASE.ZDH as soon as the game has taken it.
#include "issueorders.h"
#include "modem.h"
#include "prompts.h"

int16_t MaxSpeed = 0;

void BackAtFleetCommand() {
  WaitForX("FLEET COMMAND");
  WaitFor("->");
}

void AnswerSpeedQuestion(FLEETS& fleet) {
  WaitFor("[");
  bool read = GetNumber(&MaxSpeed) != 0;
  SendString(SpeedAnswerKeys(SpeedSent(fleet, read, MaxSpeed)).c_str());
}

namespace {

void Load(int n) {
  FLEETS& fleet = Fleets[n];
  SendString(LoadKeys(fleet).c_str());
  BackAtFleetCommand();
  ApplyLoad(fleet);
  WriteFleetRecord(static_cast<int16_t>(n));
}

void Unload(int n) {
  FLEETS& fleet = Fleets[n];
  SendString(UnloadKeys(fleet).c_str());
  BackAtFleetCommand();
  ApplyUnload(fleet);
  WriteFleetRecord(static_cast<int16_t>(n));
}

void RulesOfEngagement(const FLEETS& fleet) {
  SendString(RoeKeys(fleet).c_str());
  // A fleet that "lacks the firepower" is not asked for a value.
  if (LookFor("indicates the ROE", "lacks the firepower")) {
    SendString(ValueKeys(fleet.ROE).c_str());
  }
  if (WaitFor("Press Return")) SendString(ReturnKey);
  BackAtFleetCommand();
}

void Speed(FLEETS& fleet) {
  SendString(SpeedKeys(fleet).c_str());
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
    do {
      if (fleet.LoadTT != 0) Load(n);
      if (fleet.UnloadTT != 0) Unload(n);
      DetachChain(n);
      again = (fleet.Status & RevisedMission) && GiveMission(n);
    } while (again);
    // A fleet that merged with the one it joined is gone (Mission -1).
    if ((fleet.Status & RevisedROE) && fleet.Mission >= 0) RulesOfEngagement(fleet);
    if ((fleet.Status & RevisedSpeed) && fleet.Mission >= 0) Speed(fleet);
  }
}
