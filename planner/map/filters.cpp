/*
 * Keeps the owner and fleet colour filters and answers whether a planet or fleet passes; a cleared
 * filter passes everything.
 */
#include "filters.h"

#include "fleetcolor.h"
#include "owners.h"
#include "zdcomm.h"

char DisplayOwner[5] = "";
int DisplayFleet = 0;

void ClearFilters() {
  DisplayOwner[0] = 0;
  DisplayFleet = 0;
}

bool PlanetPasses(int Planet) {
  return DisplayOwner[0] == 0 || SameOwner(DisplayOwner, Planets[Planet].Owner);
}

bool FleetPasses(int Fleet) { return DisplayFleet == 0 || GetFleetColor(Fleet) == DisplayFleet; }
