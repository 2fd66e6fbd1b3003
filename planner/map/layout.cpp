/*
 * Splits the screen into map and number strip and finds whole pixel sizes for a sector. MaxX, MaxY
 * and the galaxy size must be set first, and the galaxy size must not be zero, as it divides.
 */
#include "layout.h"

#include <algorithm>

#include "zdcomm.h"

int MaxX = 0, MaxY = 0;
int MaxCord = 0;
int DeltaX = 0, DeltaY = 0;
int MapWidth = 0, MapHeight = 0;
int MapTop = 0;
int EGAMode = 0;
int FleetNumTop = 0, FleetNumRight = 0;

void MapLayout(int h) {
  FleetNumTop = MaxY - 3 * h;
  FleetNumRight = MaxX;
  MaxCord = std::max<int>(MaxXCord, MaxYCord);

  MapHeight = MaxY - 3 * h;
  MapWidth = MapHeight + 1;
  DeltaX = MapWidth / MaxCord;
  DeltaY = MapHeight / MaxCord;
  MapTop = (-DeltaY) / 3;
  EGAMode = 0;
  if (MaxY < 479) {  // the 350-row modes and the 348-row Hercules mode
    EGAMode = 1;
    MapWidth = MaxX - 179;
    MapTop = 47;
    MapHeight = FleetNumTop - 47;
    DeltaX = MapWidth / MaxCord;
    if (MaxCord <= 27) --DeltaX;
    DeltaY = MapHeight / MaxCord;
  }
  if (MaxCord == 18) {
    --DeltaX;
    --DeltaY;
  }
  // Shrinks the map to its sectors plus a margin: 27 sectors of 16 pixels give 448 across and 440
  // down.
  MapWidth = DeltaX * (MaxCord + 1);
  MapHeight = DeltaY * MaxCord + DeltaY / 2;
}
