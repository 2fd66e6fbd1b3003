/*
 * Lets the player edit the build queues of the planets they own, one planet after another.
 * BuildOrders picks and sorts the planets, copies each queue into the text fields of
 * BuildOrdersData, repeats the screen until it is confirmed or cancelled, and writes the fields
 * back. The fields are shared by all planets, so they must be filled before a screen and stored
 * before the next planet. The global Command carries the player's last answer from BuildOrdersBody
 * to the loop.
 */
#include "buildorders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "displayparms.h"
#include "numbers.h"
#include "ordermessages.h"
#include "orderscreens.h"
#include "planetlisting.h"
#include "plannerstate.h"
#include "tvcommands.h"

// One text field for each build kind, with room for the closing NUL.
char BuildOrdersData[MaxBuilds][BuildFieldLength + 1];

const char BuildColumnHeading[] = " Current Status     Unit       Cost  Max    Build";
const char BuildStatusLabels[] =
    "Location: \nCurr Prod: \nMax Prod: \nStored Pts: \nAvailable: \nRemaining: \nArmies: \n"
    "Batteries: \nStarbase: ";
const char BuildKindLabels[] =
    "Armies: \nTroop Trans:  \nDestroyers: \nCruisers: \nBattleships: \nScouts: \nETACs: \n"
    "Batteries: \nStarbase: ";

namespace {

constexpr int MaxBuildCount = 999;
constexpr int BuildPointsExceeded = 16;
constexpr int BadBuildValue = 17;

}  // namespace

// Works from the fields as typed, not from the stored queue. With 100 points available and 40
// spent, Remaining is 60 and a kind costing 15 gets a Max of 4.
BuildSums ComputeBuildSums(int Planet) {
  BuildSums sums;
  for (int i = 0; i < MaxBuilds; ++i) sums.Spent += ReadNumber(BuildOrdersData[i]) * UnitCost[i];
  sums.Remaining = Planets[Planet].Available - sums.Spent;
  // Each Max is what could still be added if all the remaining points went to that kind alone; it
  // goes negative once the queue is overspent by at least one unit's cost.
  for (int i = 0; i < MaxBuilds; ++i) sums.Max[i] = sums.Remaining / UnitCost[i];
  return sums;
}

void FillBuildFields(int Planet) {
  for (int i = 0; i < MaxBuilds; ++i) {
    const int count = Planets[Planet].Builds[i];
    char decimal[8] = {};
    // A count of 0 leaves the field blank.
    if (count != 0) std::snprintf(decimal, sizeof decimal, "%d", count);
    // As much as the field holds.
    std::memset(BuildOrdersData[i], 0, sizeof BuildOrdersData[i]);
    // At most BuildFieldLength bytes are copied, so the last byte keeps the NUL set by the memset.
    std::memcpy(BuildOrdersData[i], decimal,
                std::min(std::strlen(decimal), std::size_t{BuildFieldLength}));
  }
}

// Run this only after CheckBuildFields has returned 0: the counts are narrowed to 16 bits without
// a test here.
void StoreBuildFields(int Planet) {
  for (int i = 0; i < MaxBuilds; ++i)
    Planets[Planet].Builds[i] = static_cast<int16_t>(ReadNumber(BuildOrdersData[i]));
}

std::string BuildOrdersTitle(int Planet) {
  return "Build Orders for " + FieldText(Planets[Planet].Name);
}

// The values stand one to a line in the order of BuildStatusLabels; a line added to one must be
// added to the other.
std::string BuildStatusText(int Planet, const BuildSums& sums) {
  const PLANETS& p = Planets[Planet];
  char text[200];
  std::snprintf(text, sizeof text,
                "%2d,%2d \n  %3d \n  %3d \n  %3d \n  %3d \n  %3d \n  %3d \n  %3d \n  %s \n",
                p.XCord, p.YCord, p.CurrProd, p.MaxProd, p.StoredPts, p.Available,
                sums.Remaining, p.Armies, p.GrBats, p.Starbase != 0 ? "Yes" : " No");
  return text;
}

// The costs are fixed text here, while the sums use UnitCost: a changed cost has to be changed in
// both.
std::string BuildCostText(const BuildSums& sums) {
  const int* m = sums.Max;
  char text[200];
  std::snprintf(text, sizeof text,
                " 2  %4d \n 5  %4d \n 5  %4d \n15  %4d \n45  %4d \n15  %4d \n20  %4d \n"
                "20  %4d \n50  %4d ",
                m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
  return text;
}

// Returns 0 or the number of a message. All fields are summed before the points are compared, and
// that test comes last, so overspending replaces a bad value as the error. Spending exactly what
// is available passes.
int CheckBuildFields(int Planet) {
  int ErrorNo = 0;
  int SumAvailable = 0;
  for (int i = 0; i < MaxBuilds; ++i) {
    const int n = ReadNumber(BuildOrdersData[i]);
    if (n < 0 || n > MaxBuildCount) ErrorNo = BadBuildValue;
    SumAvailable += UnitCost[i] * n;
  }
  if (Planets[Planet].Available < SumAvailable) ErrorNo = BuildPointsExceeded;
  return ErrorNo;
}

// Returns 1 to show the same planet again and 0 when it is done, by OK or by Cancel. Cancel and
// the map are handled before the check, so invalid fields block neither.
int BuildOrdersBody(TOrderScreens& screens, int Planet) {
  Command = screens.BuildOrdersScreen(Planet);
  if (Command == cmCancel) return 0;
  if (Command == cmYes) {
    screens.GalaxyMap(3, Planet);
    return 1;
  }
  if (const int ErrorNo = CheckBuildFields(Planet)) {
    std::snprintf(Text, sizeof Text, "Planet %s", FieldText(Planets[Planet].Name).c_str());
    screens.Message(Text, OrderMessage(ErrorNo));
    return 1;
  }
  if (Command == cmOK) {
    Planets[Planet].Status = 1;
    return 0;
  }
  return 1;   // Check: shown again with the sums recomputed
}

void BuildOrders(TOrderScreens& screens) {
  auto data = std::make_unique<BUILDORDERSDIALOGDATA>();
  if (screens.BuildOrdersDialog(data.get()) == cmCancel) return;

  std::vector<int> own;
  const std::string mine = FieldText(MyOwnerId);
  // Planets are numbered from 1, so NumPlanets itself is included.
  for (int p = 1; p <= NumPlanets; ++p)
    if (FieldText(Planets[p].Owner) == mine) own.push_back(p);
  // A sort order outside 0 to 4 falls back to 4; an empty entry in the table leaves the planets in
  // number order.
  const int order = data->SortOrder >= 0 && data->SortOrder < 5 ? data->SortOrder : 4;
  if (PlanetSortFcns[order])
    SortItems(own.data(), static_cast<int>(own.size()), PlanetSortFcns[order]);

  bool cancelled = false;
  for (const int P : own) {
    const std::string name = FieldText(data->Name);
    if (!name.empty() && CompareNoCase(name, FieldText(Planets[P].Name)) != 0) continue;
    // Coordinates count only when X is filled in, and a name given as well must match too.
    if (data->X[0] != 0 && (ReadNumber(data->X) != Planets[P].XCord ||
                            ReadNumber(data->Y) != Planets[P].YCord))
      continue;
    // From the first planet that matches on, every later one is shown.
    data->Name[0] = 0;
    data->X[0] = 0;
    FillBuildFields(P);
    while (BuildOrdersBody(screens, P) != 0) {
    }
    // Leaving before the store drops this planet's edits; planets confirmed earlier keep theirs.
    if (Command == cmCancel) {
      cancelled = true;
      break;
    }
    StoreBuildFields(P);
  }
  // Also shown when no planet matched the name or coordinates.
  if (!cancelled) screens.Message("Build Orders", "At end of list.");
}
