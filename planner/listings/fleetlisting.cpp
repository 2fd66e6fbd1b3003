/*
 * Selects, sorts and prints fleets for the fleet listing. FillFleetList first brings joining
 * fleets' destinations up to date, then filters and sorts the slot numbers, sums the chosen fleets
 * into slot 0 and appends that slot as the last line. PrintFleet formats a line from the live
 * Fleets record when it is called, so a list holds slot numbers and no copies. Slot 0 is shared by
 * all fills, and its totals are those of the latest one.
 */
#include "fleetlisting.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "numbers.h"

const char FleetHeading1[] =
    "Fleet X,Y  Solar  Current                Full Empty                       Travel Current      "
    "Fleet";
const char FleetHeading2[] =
    " No. Coord  Sys   Mission                 TT   TT   DD   CA   BB   SC   ET Time   Speed  ROE "
    "  No. ";
// Both headings are 99 characters plus the closing zero, which keeps their columns in step.
static_assert(sizeof FleetHeading1 == 100 && sizeof FleetHeading2 == 100);

const char* const SolarText[2] = {"Sector", "Solar System"};

CompareFunction FleetSortFcns[4];

namespace {

int Index(const void* item) { return *static_cast<const int*>(item); }

// Compares keys in order; the first difference decides, full equality gives 1.
int Keys(std::initializer_list<std::pair<int, int>> keys) {
  for (const auto& [k1, k2] : keys)
    if (k1 != k2) return k1 < k2 ? -1 : 1;
  return 1;
}

const char* MissionName(int mission) {
  return mission >= 0 && mission < MaxMission ? MissionText[mission] : "";
}

}  // namespace

int FleetNumberSort(const void* a, const void* b) { return Keys({{Index(a), Index(b)}}); }

// Groups fleets of one mission by destination and then arrival; the slot number settles ties, so
// the order is repeatable.
int FleetMissionSort(const void* a, const void* b) {
  const FLEETS& f1 = Fleets[Index(a)];
  const FLEETS& f2 = Fleets[Index(b)];
  return Keys({{f1.Mission, f2.Mission}, {f1.XDest, f2.XDest}, {f1.YDest, f2.YDest},
               {f1.ETA, f2.ETA}, {Index(a), Index(b)}});
}

int FleetLocationSort(const void* a, const void* b) {
  const FLEETS& f1 = Fleets[Index(a)];
  const FLEETS& f2 = Fleets[Index(b)];
  if (f1.XCord != f2.XCord) return f1.XCord < f2.XCord ? -1 : 1;
  return f1.YCord < f2.YCord ? -1 : 1;
}

int FleetDestinationSort(const void* a, const void* b) {
  const FLEETS& f1 = Fleets[Index(a)];
  const FLEETS& f2 = Fleets[Index(b)];
  return Keys({{f1.XDest, f2.XDest}, {f1.YDest, f2.YDest}, {f1.ETA, f2.ETA},
               {Index(a), Index(b)}});
}

// Slot 0 holds the totals and is no valid target, which leaves 0 free to mean "none".
int JoinedFleet(int Fleet) {
  const int target = Fleets[Fleet].JoinTo;
  return target >= 1 && target < FleetSlots ? target : 0;
}

void TakeJoinDestination(int Fleet) {
  FLEETS& fleet = Fleets[Fleet];
  if (fleet.Mission != 13) return;
  if (const int target = JoinedFleet(Fleet)) {
    fleet.XDest = Fleets[target].XDest;
    fleet.YDest = Fleets[target].YDest;
  }
}

void FillFleetList(const FLEETSDATA& data, DISPLAYPARMS& list) {
  list.Heading1 = FleetHeading1;
  list.Heading2 = FleetHeading2;
  list.PrintFcn = PrintFleet;
  list.NumItems = 0;
  list.ItemList[0] = -1;
  // A mission number takes precedence: when it is given, the destination fields are not looked at.
  // Y counts only together with X.
  const bool byMission = !FieldText(data.Mission).empty();
  const bool byDestination = !FieldText(data.XDest).empty();
  const int mission = ReadNumber(FieldText(data.Mission).c_str());
  const int xDest = ReadNumber(FieldText(data.XDest).c_str());
  const int yDest = ReadNumber(FieldText(data.YDest).c_str());
  for (int f = 1; f <= NumFleets && f < FleetSlots; ++f) {
    // Must precede the destination filter, so that a joining fleet is matched by where its target
    // is going.
    TakeJoinDestination(f);
    const FLEETS& fleet = Fleets[f];
    // An X coordinate of 0 marks a slot that is not listed.
    if (fleet.XCord == 0) continue;
    bool selected = true;
    if (byMission)
      selected = fleet.Mission == mission;
    else if (byDestination)
      selected = fleet.XDest == xDest && fleet.YDest == yDest;
    if (selected) list.Append(f);
  }
  // An order outside 0 to 3 falls back to 1, by mission.
  const int order = data.SortOrder >= 0 && data.SortOrder < 4 ? data.SortOrder : 1;
  SortItems(list.ItemList, list.NumItems, FleetSortFcns[order]);

  // The sums are taken before the list is shortened below, so a fleet dropped to make room still
  // counts.
  FLEETS& totals = Fleets[0];
  int load = 0, unload = 0;
  int units[MaxUnits] = {};
  for (int i = 0; i < list.NumItems; ++i) {
    const FLEETS& f = Fleets[list.ItemList[i]];
    load += f.LoadTT;
    unload += f.UnloadTT;
    for (int u = 0; u < MaxUnits; ++u) units[u] += f.Units[u];
  }
  totals.LoadTT = static_cast<int16_t>(load);
  totals.UnloadTT = static_cast<int16_t>(unload);
  for (int u = 0; u < MaxUnits; ++u) totals.Units[u] = static_cast<int16_t>(units[u]);

  // Append refuses on a full list, so the last fleet gives up its place to the totals line. That
  // line is added after sorting to stay at the bottom.
  if (list.NumItems >= MaxDisplayLines) list.NumItems = MaxDisplayLines - 1;
  list.Append(0);
}

void BuildMissionText(char* Segment, int Fleet) {
  const FLEETS& f = Fleets[Fleet];
  const int m = f.Mission;
  const char* name = MissionName(m);
  // Segment must have room for 25 characters, the closing zero included; longer text is cut.
  constexpr std::size_t size = 25;
  if (m == 0 || m == 2) {
    std::snprintf(Segment, size, "%s", name);
  } else if (m == 4) {
    std::snprintf(Segment, size, "%s %d", name, f.JoinTo);
  } else if (m == 13) {
    // The target's destination is read directly, so the text follows a change made after the list
    // was filled. With no valid target the fleet's own copy is shown.
    const int target = JoinedFleet(Fleet);
    const FLEETS& t = Fleets[target];
    std::snprintf(Segment, size, "%s %d in %d,%d", name, f.JoinTo, target ? t.XDest : f.XDest,
                  target ? t.YDest : f.YDest);
  } else {
    std::snprintf(Segment, size, "%s %d,%d", name, f.XDest, f.YDest);
  }
}

void PrintFleet(char* Line, int Fleet) {
  const FLEETS& f = Fleets[Fleet];
  char segment[32];
  BuildMissionText(segment, Fleet);
  std::string mission = segment;
  if (mission.size() < 22) mission.append(22 - mission.size(), ' ');

  std::string units;
  for (int u = 0; u < MaxUnits; ++u) {
    int count = f.Units[u];
    // Shows transports as they will stand after loading and unloading. With 10 full, 5 empty, 3
    // loading and 1 unloading, the columns show 12 and 3; the sum stays 15.
    if (u == FullTT) count = f.Units[FullTT] + f.LoadTT - f.UnloadTT;
    if (u == EmptyTT) count = f.Units[EmptyTT] + f.UnloadTT - f.LoadTT;
    char piece[16] = "     ";
    if (count != 0) std::snprintf(piece, sizeof piece, "%5d", count);
    // Cuts the piece to five characters so that the unit columns stay aligned; a zero count leaves
    // it blank.
    piece[5] = 0;
    units += piece;
  }
  // A value wider than its column pushes the line to the right; it is cut at 133 characters.
  if (Fleet != 0)
    std::snprintf(Line, maxLineLength + 1, "%3d  %2d,%-2d  %s  %22s%s  %2d   %4d    %2d    %3d ",
                  Fleet, f.XCord, f.YCord, f.Solar ? "Yes" : "No ", mission.c_str(),
                  units.c_str(), f.ETA, f.Speed, f.ROE, Fleet);
  else
    std::snprintf(Line, maxLineLength + 1, "                               Totals: %s ",
                  units.c_str());
}
