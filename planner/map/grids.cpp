/*
 * Allocates the two sector grids, enters the planets and looks them up again by cell. MaxCord must
 * be set before InitGrids, as it gives the size of both grids.
 */
#include "grids.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "layout.h"
#include "sectors.h"
#include "zdcomm.h"

int16_t* PlanetGrid = nullptr;
int16_t* FleetGrid = nullptr;

namespace {

bool NameUnknown(const PLANETS& p) {
  return std::strncmp(p.Name, "UNKNOWN", sizeof p.Name) == 0 ||
         std::strncmp(p.Name, "Not Named Yet", sizeof p.Name) == 0;
}

}  // namespace

bool InitGrids() {
  // Frees the grids of an earlier run, so starting again leaks nothing.
  ReleaseGrids();
  const std::size_t cells = static_cast<std::size_t>(MaxCord) * MaxCord;
  PlanetGrid = new (std::nothrow) int16_t[cells]();
  FleetGrid = new (std::nothrow) int16_t[cells]();
  if (!PlanetGrid || !FleetGrid) {
    // One of the two may have succeeded; deleting the null one does nothing.
    ReleaseGrids();
    return false;
  }
  for (int p = 1; p <= NumPlanets; ++p) {
    const int cell = SectorCell(Planets[p].XCord, Planets[p].YCord);
    if (cell < 0) continue;  // outside the galaxy: not on the map
    // The sign carries the name test: planet 12 without a known name is stored as -12, and
    // PlanetInCell turns it back into 12.
    PlanetGrid[cell] = static_cast<int16_t>(NameUnknown(Planets[p]) ? -p : p);
  }
  return true;
}

void ReleaseGrids() {
  delete[] PlanetGrid;
  delete[] FleetGrid;
  PlanetGrid = FleetGrid = nullptr;
}

int PlanetCell(int col, int row) {
  if (col < 0 || col >= MaxCord || row < 0 || row >= MaxCord) return 0;
  return PlanetGrid[row * MaxCord + col];
}

int PlanetInCell(int cell) { return cell < 0 ? 0 : std::abs(PlanetGrid[cell]); }
