// libFuzzer target: LoadBase on arbitrary DATABASE.ZDH bytes, then every planner listing drawn
// from what it loaded. Built by scripts/fuzz-loadbase only. A fatal exit comes back here as an
// exception; a file that loads must hold what every reader of the records relies on.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fleetlisting.h"
#include "planetlisting.h"
#include "safefile.h"
#include "sorttables.h"
#include "textlistings.h"
#include "zdcomm.h"

namespace {

// Carries no message, since the target needs to know only that the load was refused.
struct LoadStopped {};

// The width comes from the array's own type, so the search for the ending zero covers the field
// and never its neighbour.
template <std::size_t N>
void MustEnd(const char (&field)[N]) {
  if (!std::memchr(field, 0, N)) std::abort();
}

bool GalaxySize(int n) { return n == 18 || n == 27 || n == 36 || n == 45; }

void Draw(DISPLAYPARMS& list) {
  // The 200 spare bytes leave room for a line that comes out too long, so that the length check
  // below can report it.
  static char line[maxLineLength + 200];
  for (int i = 0; i < list.NumItems; ++i) {
    // Clearing first means that strlen measures this line and not what is left of a longer one
    // before it.
    std::memset(line, 0, sizeof line);
    list.PrintFcn(line, list.ItemList[i]);
    if (std::strlen(line) > maxLineLength) std::abort();
  }
}

}  // namespace

// Must not return, as its callers rely on that; the exception leads out of LoadBase instead.
[[noreturn]] void ErrorExit(const char*) { throw LoadStopped{}; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // mkdtemp writes the final name into this array, so it cannot be a string literal.
  static char dir[] = "/tmp/zdh-fuzz-load-XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) std::abort();
  SafeFile::Sync = [](int) { return 0; };
  FillSortTables();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen("DATABASE.ZDH", "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  // Inputs run one after another in the same process, so records of the previous one have to go
  // first.
  ClearTables();
  try {
    LoadBase();
  } catch (const LoadStopped&) {
    // Refusing a damaged file is a valid outcome and ends the run normally.
    return 0;
  }
  // Fleets may reach MaxFleets + 1, one above the table limit used for the other records' checks.
  if (NumPlanets < 0 || NumPlanets > MaxPlanets || NumFleets < 0 || NumFleets > MaxFleets + 1 ||
      NumStarbases < 0 || NumStarbases > MaxStarbases || NumStatusLines < 0 ||
      NumStatusLines > MaxStatusLines || NumEmpireLines < 0 || NumEmpireLines > MaxEmpireLines ||
      !GalaxySize(MaxXCord) || !GalaxySize(MaxYCord))
    std::abort();
  // Records count from 1, and the loop ends at the loaded count because a listing has no reason to
  // read further.
  for (int i = 1; i <= NumPlanets; ++i) {
    MustEnd(Planets[i].Name);
    MustEnd(Planets[i].Owner);
    MustEnd(Planets[i].YearSeen);
    MustEnd(Planets[i].YearScout);
  }
  for (int i = 1; i <= NumStarbases; ++i) MustEnd(Starbases[i].Line);
  for (int i = 1; i <= NumStatusLines; ++i) MustEnd(StatusLines[i].Line);
  for (int i = 1; i <= NumEmpireLines; ++i) MustEnd(EmpireLines[i].Line);
  MustEnd(StarbaseHeading1);
  MustEnd(EmpireLineHeading1);
  MustEnd(EmpireLineHeading2);
  MustEnd(MyOwnerId);

  // What the planner shows from it.
  static DISPLAYPARMS list;
  // Two planet selections in five orders give ten lists, each started from an empty one so that no
  // items carry over.
  for (int who = 0; who < 2; ++who)
    for (int order = 0; order < 5; ++order) {
      list = DISPLAYPARMS{};
      PLANETSDATA planets;
      planets.Planets = who;
      planets.SortOrder = order;
      FillPlanetList(planets, list);
      Draw(list);
    }
  for (int order = 0; order < 4; ++order) {
    list = DISPLAYPARMS{};
    FLEETSDATA fleets;
    fleets.SortOrder = order;
    FillFleetList(fleets, list);
    Draw(list);
  }
  list = DISPLAYPARMS{};
  FillStarbaseList(list);
  Draw(list);
  list = DISPLAYPARMS{};
  FillStatusList(list);
  Draw(list);
  for (int order = 0; order < 3; ++order) {
    list = DISPLAYPARMS{};
    EMPIRELINESDATA empires;
    empires.SortOrder = order;
    FillEmpireList(empires, list);
    Draw(list);
  }
  // Copied now, because the tables are cleared before the second load.
  std::string headings = std::string(StarbaseHeading1) + EmpireLineHeading1 + EmpireLineHeading2;

  // Saved and loaded again, the file gives the same records.
  const int16_t planets = NumPlanets, fleets = NumFleets;
  try {
    SaveBase();
    ClearTables();
    LoadBase();
  } catch (const LoadStopped&) {
    // Here a refusal is a failure: the file was just written from records that had loaded.
    std::abort();
  }
  if (NumPlanets != planets || NumFleets != fleets ||
      headings != std::string(StarbaseHeading1) + EmpireLineHeading1 + EmpireLineHeading2)
    std::abort();
  return 0;
}
