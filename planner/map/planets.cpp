#include "planets.h"

#include "filters.h"
#include "graphics.h"
#include "layout.h"
#include "mapstate.h"
#include "mouse.h"
#include "owners.h"
#include "sectors.h"
#include "zdcomm.h"

namespace {

// A disc of radius 4 in the background colour, outlined in the drawing colour.
void Ring(int X, int Y, int color) {
  setfillstyle(EMPTY_FILL, color);
  fillellipse(X, Y, 4, 4);
}

}  // namespace

void DrawPlanet(int X, int Y, int Index) {
  if (Index < 0 || Index >= NumOwnerIds) Index = UnknownOwnerIndex;
  const int color = PlanetColor[Index];
  setcolor(color);
  switch (PlanetPattern[Index]) {
    case 0:  // ring
      Ring(X, Y, color);
      circle(X, Y, 3);
      break;
    case 1:  // solid disc
      setfillstyle(SOLID_FILL, color);
      fillellipse(X, Y, 3, 3);
      fillellipse(X, Y, 4, 4);
      break;
    case 2:  // ring with a plus
      Ring(X, Y, color);
      line(X - 4, Y, X + 4, Y);
      line(X, Y - 4, X, Y + 4);
      break;
    case 3:  // ring with a centre
      Ring(X, Y, color);
      setfillstyle(SOLID_FILL, color);
      fillellipse(X, Y, 2, 2);
      break;
    default:  // ring with a cross
      Ring(X, Y, color);
      line(X - 3, Y - 3, X + 3, Y + 3);
      line(X + 3, Y - 3, X - 3, Y + 3);
      break;
  }
}

void DrawMap(int Asset) {
  MapStatus = 0;
  mHide();
  setviewport(0, FleetNumTop, FleetNumRight, MaxY, 1);
  clearviewport();
  // In the low-resolution layout the action boxes stand above the map and stay.
  setviewport(0, MapTop + 1 > 0 ? MapTop + 1 : 0, MapWidth, MaxY, 1);
  clearviewport();
  setviewport(0, 0, MapWidth, MaxY, 1);
  for (int row = 1; row <= MaxCord; ++row)
    for (int col = 1; col <= MaxXCord; ++col)
      putpixel(col * DeltaX, row * DeltaY + MapTop, WHITE);
  for (int p = 1; p <= NumPlanets; ++p) {
    const PLANETS& planet = Planets[p];
    if (!InGalaxy(planet.XCord, planet.YCord) || !PlanetPasses(p)) continue;
    const int x = SectorX(planet.XCord), y = SectorY(planet.YCord);
    DrawPlanet(x, y, OwnerIndex(planet.Owner));
    if (p == Asset) mMove(x, y);
  }
  mShow();
}
