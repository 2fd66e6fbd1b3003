/*
 * Places fleets and starbases in sectors and threads those sharing one into a list. A chaining run
 * wipes the fleet grid, finds a cell for each candidate and appends it there. Fleets and starbases
 * share FleetGrid and FleetLink, so the chains describe only the last run. The grids must be
 * allocated first.
 */
#include "chains.h"

#include <cstring>

#include "filters.h"
#include "fleetlisting.h"
#include "grids.h"
#include "layout.h"
#include "sectors.h"

int FleetLink[FleetSlots];

namespace {

int Place(int X, int Y, int* x, int* y) {
  const int cell = SectorCell(X, Y);
  if (cell >= 0) {
    *x = SectorX(X);
    *y = SectorY(Y);
  }
  return cell;
}

// n goes behind the last of its sector's chain.
void Link(int cell, int n) {
  // Cuts a link left by an earlier run, since ClearFleetGrid clears the grid but not FleetLink.
  // With 3, 7 and 9 in one sector, the grid holds 3, then the links run 3 to 7, 7 to 9, 9 to 0.
  FleetLink[n] = 0;
  if (FleetGrid[cell] == 0) {
    FleetGrid[cell] = static_cast<int16_t>(n);
    return;
  }
  int last = FleetGrid[cell];
  while (FleetLink[last] != 0) last = FleetLink[last];
  FleetLink[last] = n;
}

void ClearFleetGrid() {
  std::memset(FleetGrid, 0, sizeof(int16_t) * static_cast<std::size_t>(MaxCord) * MaxCord);
}

}  // namespace

int GetFleetGrid(int Fleet, int Mode, int* x, int* y) {
  const FLEETS& f = Fleets[Fleet];
  if (Mode == 0) return Place(f.XCord, f.YCord, x, y);
  // When JoinedFleet gives 0, the fleet's own destination is used.
  if (f.Mission == 13)
    if (const int target = JoinedFleet(Fleet))
      return Place(Fleets[target].XDest, Fleets[target].YDest, x, y);
  return Place(f.XDest, f.YDest, x, y);
}

int GetStarbaseGrid(int Starbase, int Mode, int* x, int* y) {
  const STARBASES& s = Starbases[Starbase];
  return Mode == 0 ? Place(s.XCord, s.YCord, x, y) : Place(s.XDest, s.YDest, x, y);
}

void ChainFleets(int Mode) {
  ClearFleetGrid();
  for (int f = 1; f <= NumFleets; ++f) {
    if (Fleets[f].XCord == 0 || !FleetPasses(f)) continue;
    int x, y;
    const int cell = GetFleetGrid(f, Mode, &x, &y);
    if (cell >= 0) Link(cell, f);
  }
}

void ChainStarbases(int Mode) {
  ClearFleetGrid();
  for (int s = 1; s <= NumStarbases; ++s) {
    if (Starbases[s].XCord == 0) continue;
    int x, y;
    const int cell = GetStarbaseGrid(s, Mode, &x, &y);
    if (cell >= 0) Link(cell, s);
  }
}

// The cell is tested first because -1 would index before the grid.
bool HeadsChain(int cell, int n) { return cell >= 0 && FleetGrid[cell] == n; }
