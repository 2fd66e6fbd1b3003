// The chart: every owner's points in the owner's colour from the map's owner legend, at the
// pixel the scale gives, lines only between years that follow one another.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "adapter.h"
#include "chartlayout.h"
#include "graphics.h"
#include "historychart.h"
#include "owners.h"
#include "pngfile.h"
#include "scratch.h"

namespace {

TurnHistory Sample() {
  TurnHistory h;
  auto year = [](int y, int planets, long prod, long maxProd,
                 std::vector<OwnerFigures> others) {
    KeptYear k{y, "#2", {}, std::move(others)};
    k.Own.Planets = planets;
    k.Own.CurrProd = prod;
    k.Own.MaxProd = maxProd;
    return k;
  };
  h.Years = {
      year(3001, 3, 120, 150, {{"#5", 5, 4, 30, 40, 3001}, {"#8", 8, 1, 0, 0, 0}}),
      year(3002, 4, 180, 200, {{"#5", 5, 6, 50, 60, 3002}}),
      // 3003 was not kept
      year(3004, 6, 260, 300, {{"#5", 5, 7, 70, 80, 3004}, {"#8", 8, 2, 9, 9, 3003}}),
  };
  return h;
}

TEST(ChartScale, NiceMaximaAndTheirRows) {
  const std::pair<long, long> cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 5}, {6, 10}, {11, 20},
                                         {20, 20}, {21, 50}, {260, 500}, {501, 1000}};
  for (auto [value, nice] : cases) EXPECT_EQ(NiceMax(value), nice) << value;
  ChartScale s{100, 300, 50};
  EXPECT_EQ(s.Y(0), 300);
  EXPECT_EQ(s.Y(50), 100);
  EXPECT_EQ(s.Y(25), 200);
  EXPECT_EQ(s.Y(7), 272);
}

class Chart : public ::testing::Test {
 protected:
  void SetUp() override {
    bgiplat::UseHeadless();
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
  }
  void TearDown() override { closegraph(); }
};

// On the 640 x 480 screen and on the 640 x 350 one of the map's EGA mode alike.
class ChartModes : public Chart, public ::testing::WithParamInterface<int> {};

TEST_P(ChartModes, EachPointInItsOwnersColourAtItsValue) {
  if (GetParam() == 1) setgraphmode(1);
  ASSERT_EQ(getmaxy() + 1, GetParam() == 1 ? 350 : 480);
  const TurnHistory h = Sample();
  DrawHistoryChart(h);
  const ChartLayout l = LayOutChart(h, getmaxx() + 1, getmaxy() + 1);
  EXPECT_EQ(l.Production.Max, 500);
  EXPECT_EQ(l.Planets.Max, 10);
  // Expected colour of each point: the last series drawn there (the player's own on top).
  struct Point {
    const char* what;
    int year;
    long value;
    bool production;
    int color;
  };
  const int own = PlanetColor[OwnerIndex("#2")], five = PlanetColor[OwnerIndex("#5")],
            eight = PlanetColor[OwnerIndex("#8")];
  ASSERT_NE(own, five);
  ASSERT_NE(five, eight);
  const Point points[] = {
      {"own planets 3001", 3001, 3, false, own},   {"own planets 3004", 3004, 6, false, own},
      {"#5 planets 3001", 3001, 4, false, five},   {"#5 planets 3002", 3002, 6, false, five},
      {"#5 planets 3004", 3004, 7, false, five},   {"#8 planets 3001", 3001, 1, false, eight},
      {"#8 planets 3004", 3004, 2, false, eight},  {"production 3002", 3002, 180, true, YELLOW},
      {"max. production 3004", 3004, 300, true, WHITE},
  };
  for (const Point& p : points) {
    const ChartScale& s = p.production ? l.Production : l.Planets;
    EXPECT_EQ(static_cast<int>(getpixel(l.X(p.year), s.Y(p.value))), p.color) << p.what;
  }
  // Years along the bottom, evenly: 3001 at the left end, 3004 at the right.
  EXPECT_EQ(l.X(3001), l.Left);
  EXPECT_EQ(l.X(3004), l.Right);
}

INSTANTIATE_TEST_SUITE_P(Screens, ChartModes, ::testing::Values(2, 1));

TEST_F(Chart, AYearWithoutAKeptTurnIsAGap) {
  const TurnHistory h = Sample();
  DrawHistoryChart(h);
  const ChartLayout l = LayOutChart(h, getmaxx() + 1, getmaxy() + 1);
  // Half way between two points that follow one another the line is there; across the
  // missing year there is none, neither of the player's lines nor of #5's.
  auto midway = [&](const ChartScale& s, int y1, long v1, int y2, long v2) {
    return static_cast<int>(
        getpixel((l.X(y1) + l.X(y2)) / 2, (s.Y(v1) + s.Y(v2)) / 2));
  };
  EXPECT_EQ(midway(l.Production, 3001, 120, 3002, 180), YELLOW);
  EXPECT_EQ(midway(l.Planets, 3001, 4, 3002, 6), PlanetColor[OwnerIndex("#5")]);
  EXPECT_NE(midway(l.Production, 3002, 180, 3004, 260), YELLOW);
  EXPECT_NE(midway(l.Planets, 3002, 6, 3004, 7), PlanetColor[OwnerIndex("#5")]);
  EXPECT_NE(midway(l.Planets, 3002, 4, 3004, 6), PlanetColor[OwnerIndex("#2")]);
}

// Years left out are named on the chart itself, under its title.
TEST_F(Chart, YearsLeftOutAreNamedUnderTheTitle) {
  auto redInBand = [] {
    for (int y = 14; y < 26; ++y)
      for (int x = 0; x <= getmaxx(); ++x)
        if (static_cast<int>(getpixel(x, y)) == LIGHTRED) return true;
    return false;
  };
  TurnHistory h = Sample();
  DrawHistoryChart(h);
  EXPECT_FALSE(redInBand());
  h.LeftOut = {3003};
  h.Problems = {"history/3003 left out: its database is damaged."};
  DrawHistoryChart(h);
  EXPECT_TRUE(redInBand());
}

TEST(ChartPng, TheSamePictureInAFile) {
  zdtest::ScratchDir dir;
  const TurnHistory h = Sample();
  std::string problem;
  ASSERT_TRUE(WriteHistoryChartPng(h, "chart.png", &problem)) << problem;
  zdtest::PngImage image;
  ASSERT_TRUE(zdtest::ReadPng("chart.png", &image));
  const ChartLayout l = LayOutChart(h, image.width, image.height);
  EXPECT_EQ(image.At(l.X(3002), l.Production.Y(180)), 0xFFFF55u);  // yellow
  EXPECT_FALSE(WriteHistoryChartPng(h, "no/such/dir/chart.png", &problem));
  EXPECT_NE(problem.find("no/such/dir/chart.png"), std::string::npos);
}

// Two other owners with the same planets in two years that follow one another, both named by
// their report, and one the report never names.
TurnHistory EqualOwners() {
  TurnHistory h;
  auto other = [](const char* owner, int sort, int planets, const char* name) {
    OwnerFigures o{owner, sort, planets, 10, 10, 3001};
    o.Name = name;
    return o;
  };
  KeptYear a{3001, "#2", {}, {other("#5", 5, 4, ""), other("#8", 8, 4, "Vega"),
                              other("#9", 9, 1, "")}};
  KeptYear b{3002, "#2", {}, {other("#5", 5, 6, "Orion Free Worlds League"),
                              other("#8", 8, 6, "Vega Concord"), other("#9", 9, 2, "")}};
  for (KeptYear* y : {&a, &b}) {
    y->Own.Planets = 1 + (y == &b);
    y->Own.CurrProd = y->Own.MaxProd = 100;
  }
  h.Years = {a, b};
  return h;
}

TEST(ChartLegend, EachOtherEmpireByItsNumberAndItsNewestName) {
  const std::vector<ChartSeries> series = ChartSeriesOf(EqualOwners());
  ASSERT_EQ(series.size(), 6u);
  EXPECT_EQ(series[0].Label, "#5 Orion Free Wor");  // cut to the legend's width
  EXPECT_EQ(series[1].Label, "#8 Vega Concord");
  EXPECT_EQ(series[2].Label, "#9 planets");         // never named
  for (const ChartSeries& s : series) EXPECT_LE(s.Label.size(), LegendChars) << s.Label;
}

TEST_F(Chart, TheLegendShowsTheNames) {
  const TurnHistory h = EqualOwners();
  DrawHistoryChart(h);
  const ChartLayout l = LayOutChart(h, getmaxx() + 1, getmaxy() + 1);
  // Below "Legend:", the player's three lines, then the others in empire order.
  const int x = l.LegendX + 26, y = l.LegendTop + 5 * l.LegendRow;
  const int width = 8 * static_cast<int>(LegendChars), height = 8;
  std::vector<unsigned> drawn;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) drawn.push_back(getpixel(x + c, y + r));
  // The same text alone on a clear screen.
  clearviewport();
  setcolor(PlanetColor[OwnerIndex("#8")]);
  settextjustify(LEFT_TEXT, TOP_TEXT);
  outtextxy(x, y, "#8 Vega Concord");
  std::vector<unsigned> expected;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) expected.push_back(getpixel(x + c, y + r));
  EXPECT_EQ(drawn, expected);
}

TEST(ChartLines, LinesOfEqualFiguresRunSideBySide) {
  const TurnHistory h = EqualOwners();
  const std::vector<ChartSeries> series = ChartSeriesOf(h);
  const ChartLayout l = LayOutChart(h, 640, 480);
  const auto offsets = LineOffsets(l, series);
  EXPECT_EQ(offsets[0], (std::vector<int>{0, 0}));          // #5, the first there
  EXPECT_EQ(offsets[1], (std::vector<int>{0, LineStep}));   // #8 on #5's line
  EXPECT_EQ(offsets[2], (std::vector<int>{0, LineStep}));   // #9 on the player's planets
  // The player's own lines claim their places first: the maximum production stays, the
  // production equal to it runs beside it, the planets stay.
  EXPECT_EQ(offsets[3], (std::vector<int>{0, 0}));
  EXPECT_EQ(offsets[4], (std::vector<int>{0, LineStep}));
  EXPECT_EQ(offsets[5], (std::vector<int>{0, 0}));
}

TEST_F(Chart, BothOwnersOfEqualFiguresShow) {
  const TurnHistory h = EqualOwners();
  DrawHistoryChart(h);
  const ChartLayout l = LayOutChart(h, getmaxx() + 1, getmaxy() + 1);
  const int x = (l.X(3001) + l.X(3002)) / 2, y = (l.Planets.Y(4) + l.Planets.Y(6)) / 2;
  // Look along a few rows around the line: each owner's colour is on its own row.
  auto shows = [&](int color, int dy) {
    for (int d = -1; d <= 1; ++d)
      if (static_cast<int>(getpixel(x + d, y + dy)) == color) return true;
    return false;
  };
  EXPECT_TRUE(shows(PlanetColor[OwnerIndex("#5")], 0));
  EXPECT_TRUE(shows(PlanetColor[OwnerIndex("#8")], LineStep));
}

}  // namespace
