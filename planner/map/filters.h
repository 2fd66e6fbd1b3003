// The two filters of the map, set from the legends: the owner whose planets alone are drawn
// and labelled, and the content colour whose fleets alone are shown. Both start empty with
// every map run.
#pragma once

extern char DisplayOwner[5];  // empty: all owners
extern int DisplayFleet;      // 0: all fleets

void ClearFilters();
bool PlanetPasses(int Planet);
bool FleetPasses(int Fleet);
