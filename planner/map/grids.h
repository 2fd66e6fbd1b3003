// The sector grids of a map run, MaxCord x MaxCord cells each: the planet grid (+p for planet
// p with a known name, -p when its name is "UNKNOWN" or "Not Named Yet", 0 for no planet) and
// the fleet grid (the first fleet, or starbase, of the last overlay in each sector).
#pragma once

#include <cstdint>

extern int16_t* PlanetGrid;
extern int16_t* FleetGrid;

// Allocates both grids cleared and enters every planet inside the galaxy; false when there is
// no memory for them.
bool InitGrids();
void ReleaseGrids();

// A cell by column and row (0-based); 0 for any cell outside the grid.
int PlanetCell(int col, int row);

// The planet index of a sector cell (-1 for none), 0 when it holds no planet.
int PlanetInCell(int cell);
