/*
 * Writes names and production figures over the planets already on the map. Both label functions
 * walk all planets, skip those outside the galaxy or the owner filter, and choose the text's side
 * from neighbours in the planet grid. They also set MapStatus, from which BoxAction decides
 * whether the next overlay needs a fresh map.
 */
#include "labels.h"

#include <cstdio>
#include <cstring>

#include "filters.h"
#include "graphics.h"
#include "grids.h"
#include "layout.h"
#include "mapstate.h"
#include "mouse.h"
#include "sectors.h"
#include "zdcomm.h"

namespace {

void LabelStyle() {
  setcolor(WHITE);
  settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
  setusercharsize(1, 1, 1, 1);
}

bool OnMap(int Planet) {
  const PLANETS& p = Planets[Planet];
  return InGalaxy(p.XCord, p.YCord) && PlanetPasses(Planet);
}

}  // namespace

// The comparisons stop at the field's size, so a name without a closing zero is not read past its
// end.
bool NameShown(int Planet) {
  const char* name = Planets[Planet].Name;
  const std::size_t n = sizeof Planets[Planet].Name;
  return std::strncmp(name, "UNKNOWN", n) != 0 && std::strncmp(name, "Not Named Yet", n) != 0 &&
         std::strncmp(name, "Unowned", n) != 0;
}

// A named neighbour close on the left pushes the name to the right of the planet, one on the
// right pushes it to the left; cells beyond the row's ends hold nothing.
int NameJustification(int Planet) {
  const int c = Planets[Planet].XCord - 1, row = Planets[Planet].YCord - 1;
  // The left side is tested first, so it wins when both sides are crowded. In column 0 the text
  // starts at the planet, which keeps it from running off the left edge.
  if (c == 0 || PlanetCell(c - 1, row) > 0 || (c > 1 && PlanetCell(c - 2, row) != 0))
    return LEFT_TEXT;
  if (c == MaxCord - 1 || PlanetCell(c + 1, row) != 0 ||
      (c < MaxCord - 1 && PlanetCell(c + 2, row) > 0))
    return RIGHT_TEXT;
  return CENTER_TEXT;
}

int ProductionJustification(int Planet) {
  const int c = Planets[Planet].XCord - 1, row = Planets[Planet].YCord - 1;
  // A planet in column 5 with another in column 4 gets LEFT_TEXT, so its figure runs away to the
  // right; an unnamed neighbour counts too, since its cell is negative, not zero.
  if (c > 0 && PlanetCell(c - 1, row) != 0) return LEFT_TEXT;
  if (c < MaxCord - 1 && PlanetCell(c + 1, row) != 0) return RIGHT_TEXT;
  return CENTER_TEXT;
}

void AddPlanetNames() {
  // Above the production status of 1, so a production box clicked next redraws the map first.
  MapStatus = 2;
  mHide();
  setviewport(0, 0, MapWidth, MaxY, 1);
  for (int p = 1; p <= NumPlanets; ++p) {
    if (!OnMap(p) || !NameShown(p)) continue;
    LabelStyle();
    settextjustify(NameJustification(p), BOTTOM_TEXT);
    // One byte longer than the field, for the closing zero that a full field lacks; the precision
    // in the format stops the read at the field's size.
    char name[sizeof Planets[p].Name + 1];
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof Planets[p].Name),
                  Planets[p].Name);
    outtextxy(SectorX(Planets[p].XCord), SectorY(Planets[p].YCord), name);
  }
  mShow();
}

// Current production stands above the planet's centre, maximum production from there down.
void AddProduction(int Mode) {
  MapStatus = 1;
  mHide();
  setviewport(0, 0, MapWidth, MaxY, 1);
  LabelStyle();
  for (int p = 1; p <= NumPlanets; ++p) {
    if (!OnMap(p)) continue;
    const int value = Mode == 1 ? Planets[p].MaxProd : Planets[p].CurrProd;
    // A planet producing nothing gets no label.
    if (value == 0) continue;
    settextjustify(ProductionJustification(p), Mode == 1 ? TOP_TEXT : BOTTOM_TEXT);
    char text[8];
    std::snprintf(text, sizeof text, "%d", value);
    outtextxy(SectorX(Planets[p].XCord), SectorY(Planets[p].YCord) - 1, text);
  }
  mShow();
}
