// Figures, not a test: the terminal pictures of the map's frame. A 45 x 45 galaxy with 125
// planets, their names, both productions and 500 fleets drawn headless, then the whole frame
// encoded as the terminal gets it, as sixel (libsixel) and in kitty's protocol (a PNG with
// the 16 colours, in base64), at its own size and twice as large: CPU time (the median of many
// encodings) and bytes.
// Usage: zdh_sixel_bench [encodings]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "galaxy.h"
#include "graphstate.h"
#include "labels.h"
#include "mapstate.h"
#include "maprun.h"
#include "overlays.h"
#include "planets.h"
#include "kittyencode.h"
#include "sixelencode.h"

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 51;
  zdtest::FullGalaxy(45, 125, 500);
  setenv("ZDH_GRAPHICS", "headless", 1);
  View = 1;
  if (!MapRunStart()) {
    std::fprintf(stderr, "graphics did not start\n");
    return 1;
  }
  DrawMap(0);
  AddPlanetNames();
  AddProduction(0);
  AddProduction(1);
  AddFleet(0, 0);
  const bgiplat::GraphState& g = bgiplat::State();
  uint32_t rgb[16];
  for (int i = 0; i < 16; ++i) rgb[i] = g.palette.Rgb(i);
  bgiplat::SixelEncoder sixel;
  bgiplat::KittyEncoder kitty;
  struct Kind {
    const char* name;
    std::string (*encode)(bgiplat::SixelEncoder&, bgiplat::KittyEncoder&, const bgiplat::GraphState&,
                          const uint32_t*, int, int, int);
  } kinds[] = {
      {"sixel picture",
       [](bgiplat::SixelEncoder& e, bgiplat::KittyEncoder&, const bgiplat::GraphState& st,
          const uint32_t* c, int s, int w, int h) { return e.Encode(st.fb, c, s, 0, 0, w, h); }},
      {"kitty picture",
       [](bgiplat::SixelEncoder&, bgiplat::KittyEncoder& e, const bgiplat::GraphState& st,
          const uint32_t* c, int s, int w, int h) { return e.Encode(st.fb, c, s, 0, 0, w, h); }},
  };
  for (const Kind& kind : kinds) {
    for (int scale : {1, 2}) {
      const int w = g.fb.Width() * scale, h = g.fb.Height() * scale;
      std::size_t bytes = kind.encode(sixel, kitty, g, rgb, scale, w, h).size();
      std::vector<double> ms;
      for (int i = 0; i < rounds; ++i) {
        const double start = zdtest::CpuMs();
        bytes = kind.encode(sixel, kitty, g, rgb, scale, w, h).size();
        ms.push_back(zdtest::CpuMs() - start);
      }
      std::sort(ms.begin(), ms.end());
      std::printf("%s of the whole frame (45 x 45 galaxy, 125 planets with names and both "
                  "productions, 500 fleets) at %d x %d: %zu bytes, median %.2f ms CPU, "
                  "fastest %.2f, slowest %.2f, over %d encodings\n",
                  kind.name, w, h, bytes, ms[ms.size() / 2], ms.front(), ms.back(), rounds);
    }
  }
  MapRunRelease();
  MapRunEnd();
  return 0;
}
