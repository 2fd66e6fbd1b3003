// Sectors and pixels: where a sector is drawn, its cell in the sector grids, and the sector a
// click belongs to. X and Y run from 1 to MaxCord, Y upwards on the screen; cells are
// (Y - 1) * MaxCord + (X - 1).
#pragma once

bool InGalaxy(int X, int Y);
int SectorX(int X);
int SectorY(int Y);
// The grid cell of a sector, -1 outside the galaxy.
int SectorCell(int X, int Y);

// The column and row (0-based) of the sector whose drawing position is nearest a click.
int ClickColumn(int mouseX);
int ClickRow(int mouseY);
// The row in which a click finds a fleet: a third of a sector lower, since fleet numbers
// stand above their sector's position.
int FleetClickRow(int mouseY);
