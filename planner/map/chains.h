// Where fleets and starbases stand on the map, and the chains of those sharing a sector: the
// fleet grid holds the first of each sector, FleetLink the next one, in ascending order.
// Mode 0 puts them at their sectors, mode 1 at their destinations (a fleet joining another at
// that fleet's destination). A sector outside the galaxy puts nothing on the map.
#pragma once

#include "zdcomm.h"

extern int FleetLink[FleetSlots];

// The pixel and the grid cell of a fleet or starbase in a mode; the cell is -1 outside the
// galaxy (and the pixel then unset).
int GetFleetGrid(int Fleet, int Mode, int* x, int* y);
int GetStarbaseGrid(int Starbase, int Mode, int* x, int* y);

// The fleet grid and the chains of the existing fleets that pass the fleet filter, or of all
// existing starbases.
void ChainFleets(int Mode);
void ChainStarbases(int Mode);

// True when n is the first of its sector's chain (cell from the Get...Grid above).
bool HeadsChain(int cell, int n);
