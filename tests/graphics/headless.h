// Test support: graphics started headless on the virtual clock, and the picture read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "clock.h"
#include "graphics.h"

namespace zdtest {

using Pixels = std::set<std::pair<int, int>>;

// The colour index of a screen pixel, whatever the viewport.
inline int ScreenPixel(int x, int y) {
  viewporttype vp;
  getviewsettings(&vp);
  return static_cast<int>(getpixel(x - vp.left, y - vp.top));
}

// The non-zero pixels of a screen rectangle, corners included.
inline Pixels Ink(int x0, int y0, int x1, int y1) {
  Pixels ink;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (ScreenPixel(x, y) != 0) ink.insert({x, y});
  return ink;
}

inline Pixels Shifted(const Pixels& pixels, int dx, int dy) {
  Pixels out;
  for (auto [x, y] : pixels) out.insert({x + dx, y + dy});
  return out;
}

// A screen rectangle as rows of '#' (set) and '.' (colour 0).
inline std::vector<std::string> Picture(int x0, int y0, int x1, int y1) {
  std::vector<std::string> rows;
  for (int y = y0; y <= y1; ++y) {
    std::string row;
    for (int x = x0; x <= x1; ++x) row += ScreenPixel(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// Each test starts graphics headless (the adapter named by `adapter`, "" for VGA) on a
// virtual clock and closes it at its end.
class HeadlessGraphics : public ::testing::Test {
 protected:
  void SetUp() override {
    dosplat::InstallClock(&clock_);
    StartGraphics("headless");
  }
  void TearDown() override {
    closegraph();
    unsetenv("ZDH_GRAPHICS");
    dosplat::InstallClock(nullptr);
  }
  void StartGraphics(const char* env) {
    closegraph();
    setenv("ZDH_GRAPHICS", env, 1);
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
  }

  dosplat::VirtualClock clock_;
};

}  // namespace zdtest
