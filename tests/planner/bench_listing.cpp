// Prints how long the list window's work takes: building each listing, and formatting one
// full screen of rows (what one redraw of a window costs). zdh_planner_bench [rounds]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "displayparms.h"
#include "fleetlisting.h"
#include "planetlisting.h"
#include "sorttables.h"
#include "zdcomm.h"

// Times the list work on a made-up turn with full tables. The turn is filled and its sort tables
// built first; then the planet and fleet listings are built over and over in each sort order, and
// the mean time of one round is printed. The last listing of each kind stays in a record that
// outlives the loops, and the row formatting at the end reads those records, so it has to come
// after the listings.
[[noreturn]] void ErrorExit(const char* Text) {
  std::fprintf(stderr, "%s\n", Text);
  std::exit(3);
}

namespace {

void FullTurn() {
  ClearTables();
  std::snprintf(MyOwnerId, sizeof MyOwnerId, "#3");
  NumPlanets = MaxPlanets;
  for (int p = 1; p <= NumPlanets; ++p) {
    PLANETS& pl = Planets[p];
    // 37 and 125 share no factor, so 125 planets get 125 different names in scattered order:
    // planet 1 is "Planet 37", planet 4 is "Planet 23".
    std::snprintf(pl.Name, sizeof pl.Name, "Planet %d", (p * 37) % 125);
    std::snprintf(pl.Owner, sizeof pl.Owner, "#%d", p % 9);
    std::snprintf(pl.YearSeen, sizeof pl.YearSeen, "3012");
    std::snprintf(pl.YearScout, sizeof pl.YearScout, "Never");
    pl.OwnerSort = static_cast<int16_t>(p % 9);
    pl.XCord = static_cast<int16_t>(1 + p % 45);
    // Planet 44 lands on 45,1 and planet 45 on 1,2, so no two planets share a sector.
    pl.YCord = static_cast<int16_t>(1 + p / 45);
    pl.Available = static_cast<int16_t>((p * 13) % 200);
    pl.CurrProd = static_cast<int16_t>((p * 7) % 150);
  }
  NumFleets = MaxFleets;
  for (int f = 1; f <= NumFleets; ++f) {
    FLEETS& fl = Fleets[f];
    fl.XCord = static_cast<int16_t>(1 + f % 45);
    fl.YCord = static_cast<int16_t>(1 + f % 43);
    fl.Mission = static_cast<int16_t>(f % 16);
    fl.XDest = static_cast<int16_t>(1 + (f * 3) % 45);
    fl.YDest = static_cast<int16_t>(1 + (f * 5) % 45);
    // Only fleets with mission 13 join another: fleet 13 gets 1 + 91 % 500 = 92.
    fl.JoinTo = static_cast<int16_t>(f % 16 == 13 ? 1 + (f * 7) % 500 : 0);
    fl.Units[2] = static_cast<int16_t>(f % 5);
  }
}

template <class F>
double MicrosPerRound(int rounds, F work) {
  // The clock is read once around the whole loop, so its own cost is spread over the rounds; the
  // mean needs at least one round.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) work();
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::micro>(end - start).count() / rounds;
}

}  // namespace

int main(int argc, char* argv[]) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 2000;
  FullTurn();
  FillSortTables();
  static DISPLAYPARMS planets, fleets;
  const char* const names[] = {"owner/name", "location", "current", "maximum", "available"};
  for (int order = 0; order < 5; ++order) {
    PLANETSDATA data;
    data.Planets = 0;
    data.SortOrder = order;
    std::printf("planet listing, 125 planets, by %-10s %8.1f us\n", names[order],
                MicrosPerRound(rounds, [&] { FillPlanetList(data, planets); }));
  }
  for (int order = 0; order < 4; ++order) {
    FLEETSDATA data;
    data.SortOrder = order;
    std::printf("fleet listing, 500 fleets, sort order %d      %8.1f us\n", order,
                MicrosPerRound(rounds, [&] { FillFleetList(data, fleets); }));
  }
  // One redraw of a 80 x 25 window: 21 rows formatted and cut to 78 columns.
  std::size_t sink = 0;
  std::printf("one screen of planet rows (21 x 78)         %8.1f us\n",
              MicrosPerRound(rounds, [&] {
                for (int row = 0; row < 21; ++row)
                  sink += ScrollStr(ItemLine(planets, row), 10, 78).size();
              }));
  std::printf("one screen of fleet rows (21 x 78)          %8.1f us\n",
              MicrosPerRound(rounds, [&] {
                for (int row = 0; row < 21; ++row)
                  sink += ScrollStr(ItemLine(fleets, row), 0, 78).size();
              }));
  std::printf("window memory: list record %zu bytes, no text held\n", sizeof(DISPLAYPARMS));
  // Adding up the row lengths and using the sum here keeps the formatting from being optimized
  // away; the exit status is 1 if every row came out empty.
  return sink == 0 ? 1 : 0;
}
