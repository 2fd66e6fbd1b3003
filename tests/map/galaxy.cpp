/*
 * Writes records straight into the global planet, fleet and starbase tables that the map reads.
 * EmptyGalaxy comes first, because the add functions build on the current totals. Each of them
 * zeroes its record and returns a reference, through which the caller sets the remaining fields.
 */
#include "galaxy.h"

#include <cstdio>
#include <cstring>

namespace zdtest {

void EmptyGalaxy(int size) {
  ClearTables();
  std::snprintf(MyOwnerId, sizeof MyOwnerId, "#3");
  MaxXCord = MaxYCord = static_cast<int16_t>(size);
}

PLANETS& AddPlanet(int x, int y, const char* owner, const char* name, int curr, int max) {
  // Planets are numbered from 1, so the first one added lands in slot 1.
  PLANETS& p = Planets[++NumPlanets];
  std::memset(&p, 0, sizeof p);
  std::snprintf(p.Name, sizeof p.Name, "%s", name);
  std::snprintf(p.Owner, sizeof p.Owner, "%s", owner);
  p.XCord = static_cast<int16_t>(x);
  p.YCord = static_cast<int16_t>(y);
  p.CurrProd = static_cast<int16_t>(curr);
  p.MaxProd = static_cast<int16_t>(max);
  return p;
}

FLEETS& AddFleet(int n, int x, int y) {
  FLEETS& f = Fleets[n];
  std::memset(&f, 0, sizeof f);
  f.XCord = f.XDest = static_cast<int16_t>(x);
  f.YCord = f.YDest = static_cast<int16_t>(y);
  // Slots may be filled in any order: adding 30 and then 7 leaves the total at 30.
  if (n > NumFleets) NumFleets = static_cast<int16_t>(n);
  return f;
}

STARBASES& AddStarbase(int n, int x, int y) {
  STARBASES& s = Starbases[n];
  std::memset(&s, 0, sizeof s);
  s.XCord = s.XDest = static_cast<int16_t>(x);
  s.YCord = s.YDest = static_cast<int16_t>(y);
  if (n > NumStarbases) NumStarbases = static_cast<int16_t>(n);
  return s;
}

void FullGalaxy(int size, int planets, int fleets) {
  EmptyGalaxy(size);
  static const char* const owners[] = {"#3", "#7", "None", "?", "#12", "#25", "#1", "#20"};
  const int cells = size * size;
  for (int i = 0; i < planets; ++i) {
    // Sectors stay distinct only while planets does not exceed cells. At size 18, i = 9 gives 333
    // % 324 = 9, column 10 of row 1.
    const int cell = (i * 37) % cells;  // 37 is prime to every size: distinct sectors
    char name[21];
    std::snprintf(name, sizeof name, "World %03d", i + 1);
    AddPlanet(cell % size + 1, cell / size + 1, owners[i % 8], name, 5 + i % 90, 20 + i % 110);
  }
  for (int n = 1; n <= fleets; ++n) {
    const int cell = (n * 53) % cells;
    FLEETS& f = AddFleet(n, cell % size + 1, cell / size + 1);
    // The first such n is 3, so slot n - 1 is already filled.
    if (n % 3 == 0) {  // every third shares the sector of the one before
      f.XCord = Fleets[n - 1].XCord;
      f.YCord = Fleets[n - 1].YCord;
    }
    const int dest = (n * 29) % cells;
    f.XDest = static_cast<int16_t>(dest % size + 1);
    f.YDest = static_cast<int16_t>(dest / size + 1);
    f.Mission = 1;
    f.Units[n % MaxUnits] = static_cast<int16_t>(1 + n % 5);
    if (n % 4 == 0) f.Units[FullTT] = 2;
  }
}

}  // namespace zdtest
