/*
 * Checks the typed orders against the fleet's record and returns one message number. Each rule
 * that fails overwrites the number before it, so the order of the rules decides which message is
 * shown. The check also writes: for a mission with a destination it fills the X and Y fields,
 * which ApplyFleetOrders reads later.
 */
#include "fleetrules.h"

#include "fleetfields.h"
#include "planetlisting.h"
#include "plannerstate.h"

namespace {

bool HasCombatShip(const FLEETS& f) {
  return f.Units[Destroyer] != 0 || f.Units[Cruiser] != 0 || f.Units[Battleship] != 0;
}

// Missions without a sector of their own: none, seek home, join.
bool NeedsDestination(int mission) { return mission != 0 && mission != 2 && mission != 13; }

// Missions whose target sector must hold a planet.
bool AimedAtPlanet(int mission) {
  switch (mission) {
    case 5: case 6: case 7: case 8: case 9: case 11: case 12: case 15: return true;
    default: return false;
  }
}

// A number within the table is not enough: a record with XCord 0 does not count as a fleet.
bool IsFleet(int n) { return n >= 1 && n <= NumFleets && Fleets[n].XCord != 0; }
bool IsStarbase(int n) { return n >= 1 && n <= NumStarbases && Starbases[n].XCord != 0; }

}  // namespace

int CheckFleetOrders(int Fleet) {
  const FLEETS& f = Fleets[Fleet];
  const int m = OrderedMission(Fleet);
  const int z = OrderedJoinTo(Fleet);
  int ErrorNo = 0;
  // Detaching too many units (1) together with an ROE of 11 (8) reports 8, the later rule.
  auto rule = [&ErrorNo](bool broken, int message) {
    if (broken) ErrorNo = message;
  };

  bool exceeds = false;
  for (int u = 0; u < MaxUnits; ++u) exceeds |= FieldNumber(DetachField + u) > f.Units[u];
  rule(exceeds, 1);
  rule(m >= 4 && m <= 7 && !HasCombatShip(f), 2);
  // Missions 7 and 8 pass without full transports if a load is typed or already stands in the
  // record.
  rule((m == 7 || m == 8) && f.Units[FullTT] == 0 && FieldEmpty(LoadField) && f.LoadTT == 0, 3);
  rule((m == 10 || m == 11) && f.Units[Scout] == 0, 4);
  rule(m == 12 && f.Units[Etac] == 0, 5);
  rule(m == 13 && !IsFleet(z), 7);
  rule(m == 13 && z > OrigNumFleets, 15);
  rule(m == 4 && !IsStarbase(z), 13);
  rule(FieldNumber(ROEField) > 10, 8);
  const int load = FieldNumber(LoadField);
  rule(load != 0 && load > f.Units[EmptyTT], 9);
  const int unload = FieldNumber(UnloadField);
  rule(unload != 0 && unload > f.Units[FullTT], 10);
  bool negative = false;
  for (int field = 0; field < NumFleetFields; ++field) negative |= FieldNumber(field) < 0;
  rule(negative, 11);

  int x = FieldNumber(XField);
  int y = FieldNumber(YField);
  if (NeedsDestination(m)) {
    rule(x > MaxXCord || y > MaxYCord, 6);
    // An X left empty with an old destination of 7 becomes 7; without one the fleet's own X is
    // used.
    if (x == 0) x = f.XDest != 0 ? f.XDest : f.XCord;
    SetFieldNumber(XField, x);
    if (y == 0) y = f.YDest != 0 ? f.YDest : f.YCord;
    SetFieldNumber(YField, y);
  }

  bool detaches = false;
  for (int u = 0; u < MaxUnits; ++u) detaches |= FieldNumber(DetachField + u) > 0;
  rule(detaches && Fleet > OrigNumFleets, 12);
  // This runs only when nothing else failed, so it replaces no earlier message and PlanetAt gets
  // no coordinates beyond the map's limits.
  if (ErrorNo == 0 && AimedAtPlanet(m) && PlanetAt(x, y) == 0) ErrorNo = 14;
  return ErrorNo;
}
