/*
 * Limits a fleet's speed by its units and writes the result into the speed field.
 */
#include "fleetspeed.h"

#include <algorithm>

#include "fleetfields.h"

int SpeedLimit(int Fleet) {
  const FLEETS& f = Fleets[Fleet];
  int limit = 6;
  if (f.Units[FullTT] || f.Units[EmptyTT] || f.Units[Cruiser] || f.Units[Battleship] ||
      f.Units[Etac])
    limit = 5;
  if (f.Units[Battleship] || f.Units[Etac]) limit = 4;
  if (f.Units[Etac]) limit = 3;
  return limit;
}

void WorkOutSpeed(int Fleet) {
  const int m = OrderedMission(Fleet);
  int s = FieldNumber(SpeedField);
  // Mission 5 with no typed speed starts at 6, and a fleet with ETACs brings it down to 3.
  if (s == 0 && m != 0) s = 6;
  s = std::min(s, SpeedLimit(Fleet));
  if (m != 0) SetFieldNumber(SpeedField, s);
}
