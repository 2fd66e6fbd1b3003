/*
 * Picks a fleet's colour by the first match in a fixed order, so cruisers with destroyers take the
 * cruiser colour.
 */
#include "fleetcolor.h"

#include "graphics.h"
#include "zdcomm.h"

int GetFleetColor(int Fleet) {
  const FLEETS& f = Fleets[Fleet];
  int kinds = 0;
  for (int u = 0; u < MaxUnits; ++u)
    if (f.Units[u] != 0) ++kinds;
  // Even one ETAC outranks any battleships.
  if (f.Units[Etac] != 0) return LIGHTGREEN;
  if (kinds == 1 && f.Units[Scout] != 0) return YELLOW;  // scouts only
  if (f.Units[Battleship] != 0) return LIGHTRED;
  if (f.Units[Cruiser] != 0) return LIGHTMAGENTA;
  if (f.Units[Destroyer] != 0) return LIGHTCYAN;
  return WHITE;  // transports only, scouts with transports, or nothing
}
