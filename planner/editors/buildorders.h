// Build orders: the walk over the own planets and the per-planet order with its checks.
#pragma once

#include <string>

#include "zdcomm.h"

class TOrderScreens;

struct BUILDORDERSDIALOGDATA {
  char Name[21] = {};   // planet to begin with; empty: not used
  char X[4] = {};       // location to begin with; empty: not used
  char Y[4] = {};       // used only with X
  int SortOrder = 4;    // 0 name, 1 location, 2 current, 3 maximum production, 4 available
};

// The nine build fields of the per-planet dialog, by build kind: a count or empty.
constexpr int BuildFieldLength = 5;   // characters an input line holds
extern char BuildOrdersData[MaxBuilds][BuildFieldLength + 1];

// Spent, Remaining and Max of the per-planet dialog for the current fields. Sums are kept
// wider than the records' 16 bits, so that large counts never wrap into a small total.
struct BuildSums {
  int Spent = 0;
  int Remaining = 0;
  int Max[MaxBuilds] = {};
};
BuildSums ComputeBuildSums(int Planet);

// Fields from a planet's Builds (a count in decimal, empty for 0), and back.
void FillBuildFields(int Planet);
void StoreBuildFields(int Planet);

// What the per-planet dialog shows.
extern const char BuildColumnHeading[];    // the light green heading row
extern const char BuildStatusLabels[];     // "Location: " to "Starbase: ", one a line
extern const char BuildKindLabels[];       // "Armies: " to "Starbase: ", one a line
std::string BuildOrdersTitle(int Planet);  // "Build Orders for <name>"
std::string BuildStatusText(int Planet, const BuildSums& sums);   // the planet's values
std::string BuildCostText(const BuildSums& sums);                 // cost and Max by kind

// The checks of OK and Check: 0, or the order message number (16 wins over 17).
int CheckBuildFields(int Planet);

// The per-planet dialog once, and what its result does; non-zero: show it again.
int BuildOrdersBody(TOrderScreens& screens, int Planet);
// The menu entry: the start dialog, then the walk.
void BuildOrders(TOrderScreens& screens);
