// Build orders: the walk over the own planets and the per-planet order with its checks.
#pragma once

#include "zdcomm.h"

class TOrderScreens;

struct BUILDORDERSDIALOGDATA {
  char Name[21] = {};   // planet to begin with; empty: not used
  char X[4] = {};       // location to begin with; empty: not used
  char Y[4] = {};       // used only with X
  int SortOrder = 4;    // 0 name, 1 location, 2 current, 3 maximum production, 4 available
};

// The nine build fields of the per-planet dialog, by build kind: a count or empty.
extern char BuildOrdersData[MaxBuilds][6];

// Spent, Remaining and Max of the per-planet dialog for the current fields.
struct BuildSums {
  int Spent = 0;
  int Remaining = 0;
  int Max[MaxBuilds] = {};
};
BuildSums ComputeBuildSums(int Planet);

// Fields from a planet's Builds (a count in decimal, empty for 0), and back.
void FillBuildFields(int Planet);
void StoreBuildFields(int Planet);

// The per-planet dialog once, and what its result does; non-zero: show it again.
int BuildOrdersBody(TOrderScreens& screens, int Planet);
// The menu entry: the start dialog, then the walk.
void BuildOrders(TOrderScreens& screens);
