/*
 * Supplies the texts of the per-fleet dialog as columns with one value a line, so each value lands
 * beside its name in the matching static text. The names and the value functions must therefore
 * keep the same order. The functions that decide what is hidden or offered read the fleet's
 * record, not the typed fields, so a newly typed mission changes nothing on screen until it is
 * applied.
 */
#include "fleetorderstexts.h"

#include <cstdio>

#include "fleetlisting.h"
#include "zdcomm.h"

const char FleetOrdersHeading[] = " Unit      Content   Detach         Current   Revise";
const char FleetUnitNames[] =
    "Full TTs:  \nEmpty TTs: \nDestroyers: \nCruisers: \nBattleships: \nScouts: \nETACs: ";
const char FleetOrderNames[] = "Mission: \nX Coord: \nY Coord: \nJoin To: \nROE:     \nSpeed:   ";
const char FleetHiddenDestination[] = "X Coord:      Y Coord:     ";
const char FleetHiddenJoinTo[] = "    ";
const char FleetLoadNames[] = "Load TT: \nUnld TT: ";

namespace {
// Numbers are right-aligned to three places: 12 and 5 give " 12", a newline and "  5". Wider
// numbers are not cut.
std::string Column(std::initializer_list<int> values) {
  std::string out;
  char piece[16];
  for (int v : values) {
    std::snprintf(piece, sizeof piece, "%3d", v);
    if (!out.empty()) out += '\n';
    out += piece;
  }
  return out;
}
}  // namespace

std::string FleetOrdersTitle(int Fleet) {
  const FLEETS& f = Fleets[Fleet];
  char title[150];
  // Any non-zero Solar selects entry 1, which keeps the index within the two names.
  std::snprintf(title, sizeof title, "Orders for Fleet %d in %s (%d,%d)", Fleet,
                SolarText[f.Solar != 0 ? 1 : 0], f.XCord, f.YCord);
  return title;
}

std::string FleetMessageHeading(int Fleet) { return "Fleet " + std::to_string(Fleet); }

std::string FleetUnitCounts(int Fleet) {
  const auto& u = Fleets[Fleet].Units;
  return Column({u[0], u[1], u[2], u[3], u[4], u[5], u[6]});
}

std::string FleetCurrentOrders(int Fleet) {
  const FLEETS& f = Fleets[Fleet];
  return Column({f.Mission, f.XDest, f.YDest, f.JoinTo, f.ROE, f.Speed});
}

std::string FleetLoadCounts(int Fleet) {
  const FLEETS& f = Fleets[Fleet];
  return Column({f.LoadTT, f.UnloadTT});
}

bool HidesDestination(int Fleet) {
  const int m = Fleets[Fleet].Mission;
  // For missions 4 and 13 ApplyFleetOrders copies the destination from the target.
  return m == 0 || m == 2 || m == 4 || m == 13;
}

bool HidesJoinTo(int Fleet) {
  const int m = Fleets[Fleet].Mission;
  return m != 4 && m != 13;
}

bool HasLoadControls(int Fleet) {
  const FLEETS& f = Fleets[Fleet];
  return f.Solar != 0 && (f.Units[FullTT] != 0 || f.Units[EmptyTT] != 0);
}
