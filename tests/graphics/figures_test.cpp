// The figures' pixels on the headless framebuffer: lines, circles, filled ellipses, bars and
// clipping at the edge of a viewport.
#include <cmath>
#include <cstdlib>

#include "headless.h"

namespace {

using zdtest::HeadlessGraphics;
using zdtest::Ink;
using zdtest::Picture;

struct LineCase {
  int x1, y1, x2, y2;
};

class Lines : public HeadlessGraphics, public ::testing::WithParamInterface<LineCase> {};

// Every line: both end points, one pixel per step along its longer direction, each within half
// a pixel of the ideal line, and nothing else.
TEST_P(Lines, EndPointsAndSlope) {
  const LineCase c = GetParam();
  setcolor(WHITE);
  line(c.x1, c.y1, c.x2, c.y2);
  const int dx = c.x2 - c.x1, dy = c.y2 - c.y1;
  const zdtest::Pixels ink = Ink(0, 0, getmaxx(), getmaxy());
  EXPECT_EQ(static_cast<int>(ink.size()), std::max(std::abs(dx), std::abs(dy)) + 1);
  EXPECT_TRUE(ink.count({c.x1, c.y1}));
  EXPECT_TRUE(ink.count({c.x2, c.y2}));
  for (auto [x, y] : ink) {
    if (dx == 0 && dy == 0) continue;
    if (std::abs(dx) >= std::abs(dy)) {
      double ideal = c.y1 + double(dy) * (x - c.x1) / dx;
      EXPECT_LE(std::fabs(y - ideal), 0.5) << x << "," << y;
    } else {
      double ideal = c.x1 + double(dx) * (y - c.y1) / dy;
      EXPECT_LE(std::fabs(x - ideal), 0.5) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllDirections, Lines,
                         ::testing::Values(LineCase{10, 10, 20, 13}, LineCase{20, 13, 10, 10},
                                           LineCase{50, 50, 53, 70}, LineCase{53, 70, 50, 50},
                                           LineCase{100, 100, 90, 104}, LineCase{5, 40, 5, 30},
                                           LineCase{0, 0, 639, 0}, LineCase{30, 30, 40, 40},
                                           LineCase{60, 10, 50, 20}, LineCase{7, 7, 7, 7}));

TEST_F(HeadlessGraphics, CirclesOfRadiusFourAndThree) {
  setcolor(WHITE);
  circle(20, 20, 4);
  circle(50, 20, 3);
  EXPECT_EQ(Picture(16, 16, 24, 24), (std::vector<std::string>{
                                         "...###...",
                                         ".##...##.",
                                         ".#.....#.",
                                         "#.......#",
                                         "#.......#",
                                         "#.......#",
                                         ".#.....#.",
                                         ".##...##.",
                                         "...###...",
                                     }));
  EXPECT_EQ(Picture(47, 17, 53, 23), (std::vector<std::string>{
                                         "..###..",
                                         ".#...#.",
                                         "#.....#",
                                         "#.....#",
                                         "#.....#",
                                         ".#...#.",
                                         "..###..",
                                     }));
  EXPECT_TRUE(Ink(10, 10, 30, 30) == Ink(16, 16, 24, 24));  // nothing outside the radius
}

TEST_F(HeadlessGraphics, CirclesFollowTheAspectRatio) {
  setgraphmode(1);  // 640 x 350: taller pixels, so a circle is lower than wide
  int xasp, yasp;
  getaspectratio(&xasp, &yasp);
  EXPECT_LT(xasp, yasp);
  setcolor(WHITE);
  circle(100, 100, 20);
  zdtest::Pixels ink = Ink(70, 70, 130, 130);
  int top = 1000, left = 1000;
  for (auto [x, y] : ink) {
    top = std::min(top, y);
    left = std::min(left, x);
  }
  EXPECT_EQ(left, 80);
  EXPECT_EQ(top, 100 - (20 * xasp + yasp / 2) / yasp);
  // With the ratio made square, a circle is as high as wide.
  setaspectratio(xasp, xasp);
  cleardevice();
  circle(100, 100, 4);
  EXPECT_EQ(Picture(96, 96, 104, 104)[0], "...###...");
  EXPECT_EQ(Picture(96, 96, 104, 104)[4], "#.......#");
}

TEST_F(HeadlessGraphics, FilledEllipseIsOutlinedInTheColourAndFilledInTheFillStyle) {
  setcolor(YELLOW);
  setfillstyle(SOLID_FILL, GREEN);
  fillellipse(30, 30, 4, 4);
  // The outline is the circle's; everything inside it is the fill colour.
  for (int y = 26; y <= 34; ++y) {
    for (int x = 26; x <= 34; ++x) {
      int r2 = (x - 30) * (x - 30) + (y - 30) * (y - 30);
      int p = zdtest::ScreenPixel(x, y);
      if (r2 <= 9) {
        EXPECT_EQ(p, GREEN) << x << "," << y;
      } else if (r2 > 25) {
        EXPECT_EQ(p, BLACK) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(zdtest::ScreenPixel(30, 26), YELLOW);
  EXPECT_EQ(zdtest::ScreenPixel(34, 30), YELLOW);
  EXPECT_EQ(zdtest::ScreenPixel(33, 33), YELLOW);

  // The empty pattern fills with the background: a ring over a bar shows black inside.
  setfillstyle(SOLID_FILL, RED);
  bar(60, 20, 80, 40);
  setcolor(CYAN);
  setfillstyle(EMPTY_FILL, CYAN);
  fillellipse(70, 30, 6, 3);
  EXPECT_EQ(zdtest::ScreenPixel(70, 30), BLACK);
  EXPECT_EQ(zdtest::ScreenPixel(75, 30), BLACK);
  EXPECT_EQ(zdtest::ScreenPixel(76, 30), CYAN);
  EXPECT_EQ(zdtest::ScreenPixel(70, 27), CYAN);
  EXPECT_EQ(zdtest::ScreenPixel(70, 26), RED);
  EXPECT_EQ(zdtest::ScreenPixel(77, 30), RED);
  // Wider than high: exactly its radii across and down.
  cleardevice();
  fillellipse(70, 30, 6, 3);
  zdtest::Pixels outline = Ink(0, 0, 100, 60);
  int minX = 1000, maxX = 0, minY = 1000, maxY = 0;
  for (auto [x, y] : outline) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  EXPECT_EQ(minX, 64);
  EXPECT_EQ(maxX, 76);
  EXPECT_EQ(minY, 27);
  EXPECT_EQ(maxY, 33);
  for (auto [x, y] : outline)  // symmetric about both axes
    EXPECT_TRUE(outline.count({140 - x, y}) && outline.count({x, 60 - y}));
}

TEST_F(HeadlessGraphics, RectanglesAndBarsIncludeTheirCorners) {
  setcolor(WHITE);
  rectangle(10, 10, 14, 12);
  EXPECT_EQ(Picture(9, 9, 15, 13), (std::vector<std::string>{
                                       ".......",
                                       ".#####.",
                                       ".#...#.",
                                       ".#####.",
                                       ".......",
                                   }));
  setfillstyle(SOLID_FILL, BLUE);
  bar3d(30, 30, 40, 40, 5, 1);
  EXPECT_EQ(zdtest::ScreenPixel(30, 30), WHITE);   // outline of the front
  EXPECT_EQ(zdtest::ScreenPixel(35, 35), BLUE);    // its fill
  EXPECT_EQ(zdtest::ScreenPixel(45, 25), WHITE);   // the back corner of the top face
  EXPECT_EQ(zdtest::ScreenPixel(45, 35), WHITE);   // the side face's back edge
  EXPECT_EQ(zdtest::ScreenPixel(29, 30), BLACK);
}

TEST_F(HeadlessGraphics, LineStylesAndThickness) {
  setcolor(WHITE);
  setlinestyle(DASHED_LINE, 0, NORM_WIDTH);
  line(0, 5, 15, 5);
  EXPECT_EQ(Picture(0, 5, 15, 5)[0], "#####...#####...");
  setlinestyle(USERBIT_LINE, 0xAAAA, NORM_WIDTH);
  line(0, 8, 7, 8);
  EXPECT_EQ(Picture(0, 8, 7, 8)[0], "#.#.#.#.");
  setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  line(20, 20, 25, 20);
  EXPECT_EQ(Picture(20, 18, 25, 22), (std::vector<std::string>{
                                         "......", "######", "######", "######", "......"}));
  setlinestyle(7, 0, NORM_WIDTH);
  EXPECT_EQ(graphresult(), grError);
}

TEST_F(HeadlessGraphics, ViewportsClipAndPlaceRelativeToTheirCorner) {
  setcolor(WHITE);
  setviewport(100, 100, 149, 149, 1);
  putpixel(0, 0, WHITE);
  EXPECT_EQ(zdtest::ScreenPixel(100, 100), WHITE);
  line(-10, 20, 80, 20);
  EXPECT_EQ(zdtest::ScreenPixel(99, 120), BLACK);
  EXPECT_EQ(zdtest::ScreenPixel(100, 120), WHITE);
  EXPECT_EQ(zdtest::ScreenPixel(149, 120), WHITE);
  EXPECT_EQ(zdtest::ScreenPixel(150, 120), BLACK);
  circle(49, 49, 10);  // a quarter of it is inside
  EXPECT_EQ(Ink(150, 100, 170, 170).size(), 0u);
  EXPECT_EQ(Ink(100, 150, 170, 170).size(), 0u);
  EXPECT_GT(Ink(139, 139, 149, 149).size(), 0u);

  viewporttype vp;
  getviewsettings(&vp);
  EXPECT_EQ(vp.left, 100);
  EXPECT_EQ(vp.bottom, 149);
  EXPECT_EQ(vp.clip, 1);

  // Without clipping the same line runs on past the edge.
  setviewport(100, 100, 149, 149, 0);
  line(-10, 30, 80, 30);
  EXPECT_EQ(zdtest::ScreenPixel(90, 130), WHITE);
  EXPECT_EQ(zdtest::ScreenPixel(180, 130), WHITE);

  // Clearing the viewport clears it and nothing around it.
  setviewport(100, 100, 149, 149, 1);
  clearviewport();
  EXPECT_EQ(Ink(100, 100, 149, 149).size(), 0u);
  EXPECT_EQ(zdtest::ScreenPixel(90, 130), WHITE);
}

}  // namespace
