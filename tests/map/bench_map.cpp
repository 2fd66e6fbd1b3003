// Figures, not a test. Without arguments: the CPU time of a full redraw of a 45 x 45 galaxy
// with 125 planets, their names, both productions and 500 fleets, headless, the median of many
// redraws. With --window: one map run of that galaxy in a window, for scripts/bench-map to
// measure the CPU of an idle map; it ends on Esc. With --sixel: the same map run as sixel
// pictures in the terminal, for scripts/bench-sixel; --terminal: as the terminal's answers
// pick (sixel, or kitty's protocol).
// Usage: zdh_map_bench [redraws] | zdh_map_bench --window | --sixel | --terminal
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "benchsupport.h"
#include "galaxy.h"
#include "labels.h"
#include "mapstate.h"
#include "maprun.h"
#include "numberstrip.h"
#include "overlays.h"
#include "planets.h"
#include "zdgraph.h"

namespace {

void Redraw() {
  DrawMap(0);
  AddPlanetNames();
  AddProduction(0);
  AddProduction(1);
  AddFleet(0, 0);
}

}  // namespace

int main(int argc, char** argv) {
  zdtest::FullGalaxy(45, 125, 500);
  const bool terminal = argc > 1 && std::strcmp(argv[1], "--terminal") == 0;
  const bool sixel = terminal || (argc > 1 && std::strcmp(argv[1], "--sixel") == 0);
  if (terminal) unsetenv("ZDH_GRAPHICS");
  else if (sixel) setenv("ZDH_GRAPHICS", "sixel", 1);
  if (sixel || (argc > 1 && std::strcmp(argv[1], "--window") == 0)) {
    setenv("ZDH_SPEAKER", "off", 1);
    ZDGraph(1, 0);
    return MapProblem ? 1 : 0;
  }
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 101;
  setenv("ZDH_GRAPHICS", "headless", 1);
  View = 1;
  if (!MapRunStart()) {
    std::fprintf(stderr, "graphics did not start\n");
    return 1;
  }
  Redraw();  // the fonts are read once, before timing
  std::vector<double> ms;
  for (int i = 0; i < rounds; ++i) {
    const double start = zdtest::CpuMs();
    Redraw();
    ms.push_back(zdtest::CpuMs() - start);
  }
  std::sort(ms.begin(), ms.end());
  std::printf("full redraw (45 x 45 galaxy, 125 planets with names and both productions, "
              "500 fleets, %d in the strip), headless: median %.2f ms CPU, fastest %.2f, "
              "slowest %.2f, over %d redraws\n",
              FleetNumIndex, ms[ms.size() / 2], ms.front(), ms.back(), rounds);
  MapRunRelease();
  MapRunEnd();
  return 0;
}
