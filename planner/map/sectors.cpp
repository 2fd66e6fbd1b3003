/*
 * Converts between sectors, grid cells and pixels; clicks off the grid are clamped to its edge
 * sectors.
 */
#include "sectors.h"

#include <algorithm>

#include "layout.h"

namespace {
int InGrid(int i) { return std::clamp(i, 0, MaxCord - 1); }
}  // namespace

bool InGalaxy(int X, int Y) { return X >= 1 && X <= MaxCord && Y >= 1 && Y <= MaxCord; }

int SectorX(int X) { return X * DeltaX; }

int SectorY(int Y) { return (MaxCord - Y + 1) * DeltaY + MapTop; }

int SectorCell(int X, int Y) { return InGalaxy(X, Y) ? (Y - 1) * MaxCord + (X - 1) : -1; }

// Taking off half a sector rounds to the nearest one: with DeltaX 4, clicks at 10 to 13 give
// column 2, drawn at 12.
int ClickColumn(int mouseX) { return InGrid((mouseX - DeltaX / 2) / DeltaX); }

int ClickRow(int mouseY) {
  return InGrid(MaxCord - 1 - (mouseY - MapTop - DeltaY / 2) / DeltaY);
}

int FleetClickRow(int mouseY) {
  return InGrid(MaxCord - 1 - ((mouseY - MapTop - DeltaY / 2) + DeltaY / 3) / DeltaY);
}
