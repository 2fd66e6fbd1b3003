/*
 * Keeps the text of the per-fleet dialog in one shared array and reads it as numbers for the
 * checks, the speed and the applying. The text stays until it is cleared or overwritten.
 */
#include "fleetfields.h"

#include <cstdio>
#include <cstring>

#include "numbers.h"

char FleetOrdersData[NumFleetFields][6];

void ClearFleetFields() { std::memset(FleetOrdersData, 0, sizeof FleetOrdersData); }

bool FieldEmpty(int field) { return FleetOrdersData[field][0] == 0; }

int FieldNumber(int field) {
  return ReadNumber(FieldText(FleetOrdersData[field]).c_str());
}

void SetFieldNumber(int field, int value) {
  std::snprintf(FleetOrdersData[field], sizeof FleetOrdersData[field], "%d", value);
}

// An empty field keeps the fleet's own mission, while a typed 0 orders mission 0.
int OrderedMission(int Fleet) {
  return FieldEmpty(MissionField) ? Fleets[Fleet].Mission : FieldNumber(MissionField);
}

int OrderedJoinTo(int Fleet) {
  return FieldEmpty(JoinToField) ? Fleets[Fleet].JoinTo : FieldNumber(JoinToField);
}

int DetachedUnits() {
  int sum = 0;
  for (int u = 0; u < MaxUnits; ++u) sum += FieldNumber(DetachField + u);
  return sum;
}
