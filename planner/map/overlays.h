// Fleets and starbases on the map, as numbers at their sectors or destinations: the first of
// each sector in the map, the groups in the number strip below it.
#pragma once

// Fleets in Mode 0 (sectors) or 1 (destinations); -1 repeats the last mode. The pointer goes
// onto fleet Asset (0: stays where it is).
void AddFleet(int Mode, int Asset);
void AddStarbase(int Mode, int Asset);
