/*
 * Builds one fixed turn in the planner's global tables and saves it as the files the planner
 * reads. FillSampleTurn clears and refills everything, and FillDenseGalaxy starts from that turn,
 * then replaces the galaxy size and the planets. WriteTurn saves whatever the tables hold at that
 * moment, so a fill has to come first. Table entries count from 1, and the Num... counters give
 * the last slot in use.
 */
#include "sampleturn.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "zdcomm.h"

namespace {

// Zeroes the whole field first, so no bytes of a longer earlier text remain behind the new one. A
// text that is too long is cut to size - 1 characters and still ends in a null.
void SetText(char* field, std::size_t size, const char* text) {
  std::memset(field, 0, size);
  std::snprintf(field, size, "%s", text);
}
// Takes the size from the argument itself, so the field must be a real array; with a pointer,
// sizeof would give the pointer's size.
#define SET(field, text) SetText(field, sizeof field, text)

// Appends at ++NumPlanets, so the first planet added after a clear lands in slot 1. StoredPts is
// half of avail, rounded down: 35 gives 17.
void AddPlanet(const char* name, const char* owner, int ownerSort, int x, int y, int curr,
               int max, int avail) {
  PLANETS& p = Planets[++NumPlanets];
  SET(p.Name, name);
  SET(p.Owner, owner);
  SET(p.YearSeen, "3012");
  SET(p.YearScout, "Never");
  p.XCord = static_cast<int16_t>(x);
  p.YCord = static_cast<int16_t>(y);
  p.OwnerSort = static_cast<int16_t>(ownerSort);
  p.CurrProd = static_cast<int16_t>(curr);
  p.MaxProd = static_cast<int16_t>(max);
  p.StoredPts = static_cast<int16_t>(avail / 2);
  p.Available = static_cast<int16_t>(avail);
  p.Armies = 3;
  p.GrBats = 1;
  // The owner text decides what counts as the player's planet, not ownerSort.
  if (std::strcmp(owner, "#3") == 0) ++NumMyPlanets;
}

}  // namespace

// Ends with 35 planets: five named ones and 30 colonies. 32 of them belong to #3, which the status
// line "Planets owned: 32" repeats, so change both together.
void FillSampleTurn() {
  ClearTables();
  SET(MyOwnerId, "#3");
  MaxXCord = MaxYCord = 18;
  TaxRate = NewRate = 20;
  EnterCmdsOn = 1;
  AddPlanet("Homeworld", "#3", 3, 5, 5, 100, 120, 80);
  AddPlanet("Beta", "#3", 3, 6, 9, 40, 60, 35);
  AddPlanet("alpha", "#7", 7, 12, 3, 55, 70, 0);
  AddPlanet("Unknown", "?", 99, 2, 17, 0, 0, 0);
  AddPlanet("Free", "None", 0, 9, 9, 10, 30, 0);
  Planets[1].Starbase = 1;
  Planets[1].Builds[BuildDD] = 2;
  // Enough planets of the player to make the listing scroll.
  for (int i = 0; i < 30; ++i) {
    char name[21];
    std::snprintf(name, sizeof name, "Colony %02d", i + 1);
    // Fills row 1 from x 1 to 18, then row 2: i = 17 gives 18,1 and i = 18 gives 1,2.
    AddPlanet(name, "#3", 3, 1 + i % 18, 1 + i / 18, 10 + i, 20 + i, i);
  }

  NumFleets = 4;
  // Returns the slot by reference, so that each caller can add units and the fields only that
  // fleet needs.
  auto fleet = [](int n, int x, int y, int mission, int xd, int yd) -> FLEETS& {
    FLEETS& f = Fleets[n];
    f.XCord = static_cast<int16_t>(x);
    f.YCord = static_cast<int16_t>(y);
    f.Mission = static_cast<int16_t>(mission);
    f.XDest = static_cast<int16_t>(xd);
    f.YDest = static_cast<int16_t>(yd);
    f.ZDFleet = static_cast<int16_t>(n);
    f.Speed = 3;
    f.ROE = 5;
    return f;
  };
  fleet(1, 5, 5, 0, 5, 5).Units[Destroyer] = 2;
  FLEETS& f2 = fleet(2, 6, 9, 1, 12, 7);
  f2.Units[FullTT] = 3;
  f2.Units[EmptyTT] = 4;
  f2.ETA = 3;
  f2.Solar = 1;
  // Fleet 3's slot is empty.
  FLEETS& f4 = fleet(4, 6, 9, 13, 0, 0);
  f4.JoinTo = 2;
  f4.Units[Cruiser] = 1;

  // Slot 2 is left unfilled on purpose: the starbase tests use it as a number within range that
  // has no starbase.
  NumStarbases = 3;
  Starbases[1].XCord = 5;
  Starbases[1].YCord = 5;
  SET(Starbases[1].Line, "  1    5,5       5,5");
  Starbases[3].XCord = 6;
  Starbases[3].YCord = 9;
  SET(Starbases[3].Line, "  3    6,9       7,9");
  SET(StarbaseHeading1, " No.  Location  Destination");

  NumStatusLines = 3;
  SET(StatusLines[1].Line, "Empire #3 status report");
  SET(StatusLines[2].Line, "Planets owned: 32");
  SET(StatusLines[3].Line, "Tax rate: 20%");

  NumEmpireLines = 2;
  SET(EmpireLines[1].Line, "Empire of the Twin Suns  7       9         300        1200");
  SET(EmpireLines[2].Line, "Old Kingdom             12     12         450        1800");
  SET(EmpireLineHeading1, "Empire name             Id  Planets   Production");
  SET(EmpireLineHeading2, "                            Owned     Current");

  NumReptLines = 5;
}

void FillDenseGalaxy() {
  FillSampleTurn();
  MaxXCord = MaxYCord = 27;
  // The counters go back to 0 so that add begins again at slot 1; fleets and starbases stay as the
  // sample turn set them.
  NumPlanets = NumMyPlanets = 0;
  std::memset(Planets, 0, sizeof Planets);
  auto add = [](int x, int y) {
    char name[21];
    std::snprintf(name, sizeof name, "World %d-%d", x, y);
    AddPlanet(name, "#3", 3, x, y, 20 + x, 40 + y, 10);
  };
  // 25 planets in the block and four in the corners make 29.
  for (int y = 9; y <= 13; ++y)
    for (int x = 13; x <= 17; ++x) add(x, y);
  for (int x : {1, 27})
    for (int y : {1, 27}) add(x, y);
}

void WriteSampleTurn(const std::string& dir) {
  FillSampleTurn();
  WriteTurn(dir);
}

void WriteTurn(const std::string& dir) {
  const auto old = std::filesystem::current_path();
  // The report is opened by its bare name, so the working directory moves to dir for the writing
  // and back again at the end.
  std::filesystem::current_path(dir);
  Version = 1;
  Port = 2;
  Baud = 0;
  Year = CurrYear = 3012;
  SaveCFGData();
  SaveBase();
  std::FILE* f = std::fopen("REPORT.ZDH", "wb");
  if (!f) throw std::runtime_error("cannot write REPORT.ZDH");
  for (int n = 1; n <= NumReptLines; ++n) {
    char record[81];
    // Each record is exactly 80 characters, padded with blanks and without a line end; the 81st
    // byte only holds snprintf's null.
    std::snprintf(record, sizeof record, "%-80s", ("Report line " + std::to_string(n)).c_str());
    std::fwrite(record, 1, 80, f);
  }
  std::fclose(f);
  std::filesystem::current_path(old);
}
