// Fleet orders: the walk over the fleets and the per-fleet orders with the game's rules,
// the travel time, the detach into new fleets.
#pragma once

#include "zdcomm.h"

class TOrderScreens;

struct FLEETORDERSDIALOGDATA {
  char Number[6] = {};   // fleet to begin with; empty: not used
  char X[4] = {};        // location to begin with; empty: not used
  char Y[4] = {};
  int SortOrder = 1;     // 0 number, 1 mission, 2 location, 3 destination
};

// The fields of the per-fleet dialog: 0-6 detach by unit kind, 7 mission, 8 X, 9 Y,
// 10 join-to, 11 ROE, 12 speed, 13 load, 14 unload.
constexpr int NumFleetFields = 15;
extern char FleetOrdersData[NumFleetFields][6];
void ClearFleetFields();

extern const int MissionETAadd[MaxMission];

// The per-fleet dialog once, and what its result does; non-zero: show it again.
int FleetOrdersBody(TOrderScreens& screens, int Fleet, int& Index);
// The menu entry: the start dialog, then the walk.
void FleetOrders(TOrderScreens& screens);
