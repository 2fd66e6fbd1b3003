// Test support: one turn's files written as a build leaves them, from a few figures.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "gzipbytes.h"
#include "keepturn.h"
#include "scratch.h"
#include "zdcomm.h"

namespace zdtest {

struct FixturePlanet {
  const char* owner;
  int currProd, maxProd, stored, armies, batteries;
  const char* yearSeen;
};

struct FixtureTurn {
  const char* ownerId = "#2";
  int size = 18;
  int taxRate = 20;
  std::vector<FixturePlanet> planets;
  std::vector<std::vector<int>> fleets;  // units of each fleet; an empty one is a gap slot
  int starbases = 0;
  std::vector<std::string> statusRows, empireRows;  // the two reports' lines
  std::string capture = "capture\n", report = "report";
};

// Fills the tables and writes DATABASE.ZDH, INPUT.ZDH and REPORT.ZDH in the current directory.
inline void WriteTurn(const FixtureTurn& t) {
  ClearTables();
  std::snprintf(MyOwnerId, sizeof MyOwnerId, "%s", t.ownerId);
  MaxXCord = MaxYCord = static_cast<int16_t>(t.size);
  TaxRate = NewRate = static_cast<int16_t>(t.taxRate);
  EnterCmdsOn = 1;
  for (const FixturePlanet& fp : t.planets) {
    PLANETS& p = Planets[++NumPlanets];
    std::snprintf(p.Name, sizeof p.Name, "Planet %d", NumPlanets);
    std::snprintf(p.Owner, sizeof p.Owner, "%s", fp.owner);
    std::snprintf(p.YearSeen, sizeof p.YearSeen, "%s", fp.yearSeen);
    std::snprintf(p.YearScout, sizeof p.YearScout, "Never");
    p.XCord = p.YCord = static_cast<int16_t>(NumPlanets);
    p.OwnerSort = static_cast<int16_t>(fp.owner[0] == '#' ? std::atoi(fp.owner + 1) : 0);
    p.CurrProd = static_cast<int16_t>(fp.currProd);
    p.MaxProd = static_cast<int16_t>(fp.maxProd);
    p.StoredPts = static_cast<int16_t>(fp.stored);
    p.Armies = static_cast<int16_t>(fp.armies);
    p.GrBats = static_cast<int16_t>(fp.batteries);
    if (std::strcmp(fp.owner, t.ownerId) == 0) ++NumMyPlanets;
  }
  for (const std::vector<int>& units : t.fleets) {
    FLEETS& f = Fleets[++NumFleets];
    if (units.empty()) continue;
    f.XCord = f.YCord = 3;
    f.ZDFleet = NumFleets;
    for (std::size_t u = 0; u < units.size() && u < MaxUnits; ++u)
      f.Units[u] = static_cast<int16_t>(units[u]);
  }
  for (int s = 1; s <= t.starbases; ++s) {
    Starbases[s].XCord = Starbases[s].YCord = static_cast<int16_t>(s);
    ++NumStarbases;
  }
  for (const std::string& row : t.statusRows)
    std::snprintf(StatusLines[++NumStatusLines].Line, sizeof StatusLines[0].Line, "%s", row.c_str());
  for (const std::string& row : t.empireRows)
    std::snprintf(EmpireLines[++NumEmpireLines].Line, sizeof EmpireLines[0].Line, "%s", row.c_str());
  SaveBase();
  WriteFile("INPUT.ZDH", t.capture);
  WriteFile("REPORT.ZDH", t.report);
}

// Keeps the turn whose files the directory holds, packed as a build packs what it read and
// wrote.
inline bool KeepWrittenTurn(int year, std::string* problem) {
  std::string packed[3];
  for (int i = 0; i < 3; ++i) GzipBytes(ReadFile(KeptFiles[i]), packed[i]);
  return KeepTurn(year, packed, problem);
}

}  // namespace zdtest
