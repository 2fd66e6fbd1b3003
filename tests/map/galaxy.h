// Galaxies for the map's tests and bench: records placed by hand, or a full galaxy of a given
// size with every planet named and producing and fleets of every content.
#pragma once

#include "zdcomm.h"

namespace zdtest {

// Empty tables, a galaxy of size x size sectors, and the player "#3".
void EmptyGalaxy(int size);

PLANETS& AddPlanet(int x, int y, const char* owner, const char* name = "Planet",
                   int curr = 0, int max = 0);
// A fleet in slot n (NumFleets grows to n) at (x, y), going to its own sector.
FLEETS& AddFleet(int n, int x, int y);
STARBASES& AddStarbase(int n, int x, int y);

// size x size sectors, `planets` planets on distinct sectors with names and both productions,
// `fleets` fleets of mixed contents spread over the galaxy, some sharing sectors.
void FullGalaxy(int size, int planets, int fleets);

}  // namespace zdtest
