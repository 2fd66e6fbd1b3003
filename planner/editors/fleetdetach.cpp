/*
 * Finds the record after the last fleet and turns it into a fleet. The detached units must already
 * be in that record when FormDetachedFleet raises NumFleets, since DetachRecord names the next
 * record from then on.
 */
#include "fleetdetach.h"

#include "zdcomm.h"

int DetachRecord() { return NumFleets + 1 < FleetSlots ? NumFleets + 1 : 0; }

bool RoomForDetach() { return DetachRecord() != 0; }

int FormDetachedFleet(int Fleet) {
  const int created = ++NumFleets;
  const FLEETS& from = Fleets[Fleet];
  FLEETS fleet{};
  // Only the units survive from the record; everything not copied here starts at zero.
  for (int u = 0; u < MaxUnits; ++u) fleet.Units[u] = Fleets[created].Units[u];
  fleet.XCord = fleet.XDest = from.XCord;
  fleet.YCord = fleet.YDest = from.YCord;
  fleet.Solar = from.Solar;
  fleet.Speed = from.Speed;
  fleet.ROE = from.ROE;
  Fleets[created] = fleet;

  // The last fleet of the chain names the new one.
  int last = Fleet;
  // The step limit ends the walk even if the links run in a circle.
  for (int steps = 0; steps < FleetSlots; ++steps) {
    const int next = Fleets[last].Created;
    if (next < 1 || next >= FleetSlots || next == created) break;
    last = next;
  }
  Fleets[last].Created = static_cast<int16_t>(created);
  return created;
}
