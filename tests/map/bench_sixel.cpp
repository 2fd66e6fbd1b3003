// Figures, not a test: the terminal pictures of the map's frame. A 45 x 45 galaxy with 125
// planets, their names, both productions and 500 fleets drawn headless, then the whole frame
// encoded as the terminal gets it, as sixel (libsixel) and in kitty's protocol (a PNG with
// the 16 colours, in base64), at its own size and twice as large: CPU time (the median of many
// encodings) and bytes; kitty's picture against one libpng write of the frame, and twice as
// large through the protocol (the terminal enlarging the frame's own pixels).
// Usage: zdh_sixel_bench [encodings]
#include <png.h>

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
#include "pictureprotocol.h"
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
  // Kitty's picture against one libpng write of the same frame (its colour indexes already
  // made, into room for the largest PNG): the PNG is made once. And twice as large through
  // the protocol, in cells of 8 x 16: the frame's own pixels, enlarged by the terminal.
  {
    const int w = g.fb.Width(), h = g.fb.Height();
    std::vector<png_byte> indexes(g.fb.Pixels().begin(), g.fb.Pixels().end());
    png_byte colours[16 * 3];
    for (int i = 0; i < 16; ++i) {
      colours[3 * i] = static_cast<png_byte>(rgb[i] >> 16);
      colours[3 * i + 1] = static_cast<png_byte>(rgb[i] >> 8);
      colours[3 * i + 2] = static_cast<png_byte>(rgb[i]);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 16;
    std::vector<png_byte> out(PNG_IMAGE_PNG_SIZE_MAX(image));
    auto median = [&](auto&& work) {
      std::vector<double> ms;
      for (int i = 0; i < rounds; ++i) {
        const double start = zdtest::CpuMs();
        work();
        ms.push_back(zdtest::CpuMs() - start);
      }
      std::sort(ms.begin(), ms.end());
      return ms[ms.size() / 2];
    };
    png_alloc_size_t size = 0;
    const double write = median([&] {
      size = out.size();
      png_image_write_to_memory(&image, out.data(), &size, 0, indexes.data(), w, colours);
    });
    std::size_t bytes = 0;
    const double encode = median([&] { bytes = kitty.Encode(g.fb, rgb, 1, 0, 0, w, h).size(); });
    std::printf("kitty picture against one libpng write of the whole frame at %d x %d: %.2f ms "
                "(%zu bytes of PNG) against %.2f ms (%zu bytes sent): %.2fx\n",
                w, h, write, static_cast<std::size_t>(size), encode, bytes, encode / write);
    auto protocol = bgiplat::KittyPictures();
    protocol->Scale(2, 8, 16);
    std::size_t scaled = 0;
    const double twice =
        median([&] { scaled = protocol->Encode(g.fb, rgb, 0, 0, 2 * w, 2 * h).size(); });
    const std::size_t doubled = kitty.Encode(g.fb, rgb, 2, 0, 0, 2 * w, 2 * h).size();
    std::printf("kitty picture of the whole frame twice as large (cells of 8 x 16): %zu bytes, "
                "median %.2f ms CPU, where every pixel sent twice as large takes %zu bytes\n",
                scaled, twice, doubled);
  }
  MapRunRelease();
  MapRunEnd();
  return 0;
}
