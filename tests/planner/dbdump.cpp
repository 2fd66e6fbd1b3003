// Prints DATABASE.ZDH of the current directory as text, one record a line, for the terminal
// tests: zdh_dbdump
//   head NewRate=.. TaxRate=.. NumPlanets=.. NumFleets=.. NumStarbases=..
//   planet N Name=.. Status=.. Builds=a,b,c,...
//   fleet N XCord=.. YCord=.. Solar=.. Speed=.. ROE=.. Status=.. Mission=.. ETA=.. Created=..
//         ZDFleet=.. JoinTo=.. XDest=.. YDest=.. LoadTT=.. UnloadTT=.. Units=a,b,...
//   starbase N XCord=.. YCord=.. Mission=.. XDest=.. YDest=..
// Empty fleet and starbase slots are left out.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "zdcomm.h"

[[noreturn]] void ErrorExit(const char* Text) {
  std::fprintf(stderr, "%s\n", Text);
  std::exit(3);
}

namespace {
template <std::size_t N>
std::string List(const int16_t (&values)[N]) {
  std::string out;
  for (std::size_t i = 0; i < N; ++i) out += (i ? "," : "") + std::to_string(values[i]);
  return out;
}
}  // namespace

int main() {
  LoadBase();
  std::printf("head NewRate=%d TaxRate=%d NumPlanets=%d NumFleets=%d NumStarbases=%d\n", NewRate,
              TaxRate, NumPlanets, NumFleets, NumStarbases);
  for (int p = 1; p <= NumPlanets; ++p)
    std::printf("planet %d Name=%s Status=%d Builds=%s\n", p, Planets[p].Name, Planets[p].Status,
                List(Planets[p].Builds).c_str());
  for (int n = 1; n <= NumFleets && n < FleetSlots; ++n) {
    const FLEETS& f = Fleets[n];
    if (f.XCord == 0) continue;
    std::printf(
        "fleet %d XCord=%d YCord=%d Solar=%d Speed=%d ROE=%d Status=%d Mission=%d ETA=%d "
        "Created=%d ZDFleet=%d JoinTo=%d XDest=%d YDest=%d LoadTT=%d UnloadTT=%d Units=%s\n",
        n, f.XCord, f.YCord, f.Solar, f.Speed, f.ROE, f.Status, f.Mission, f.ETA, f.Created,
        f.ZDFleet, f.JoinTo, f.XDest, f.YDest, f.LoadTT, f.UnloadTT, List(f.Units).c_str());
  }
  for (int s = 1; s <= NumStarbases && s < StarbaseSlots; ++s) {
    const STARBASES& b = Starbases[s];
    if (b.XCord == 0) continue;
    std::printf("starbase %d XCord=%d YCord=%d Mission=%d XDest=%d YDest=%d\n", s, b.XCord,
                b.YCord, b.Mission, b.XDest, b.YDest);
  }
  return 0;
}
