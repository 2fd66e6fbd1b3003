// Fleets and starbases as numbers on the map, their chains, the number strip with its colours,
// pages and hit list, and the fleet filter.
#include <set>

#include "chains.h"
#include "filters.h"
#include "fleetcolor.h"
#include "galaxy.h"
#include "grids.h"
#include "legends.h"
#include "mapfixture.h"
#include "overlays.h"

namespace {

using zdtest::Colours;
using zdtest::Inks;
using zdtest::MapTest;
using zdtest::Pixel;

std::string Digit(int color) { return std::string(1, "0123456789abcdef"[color]); }

// The strip's hit list as (fleet, right end) pairs.
std::vector<int> StripFleets() {
  return std::vector<int>(FleetNum, FleetNum + FleetNumIndex);
}

TEST_F(MapTest, EachContentHasItsColour) {
  zdtest::EmptyGalaxy(18);
  const struct {
    std::vector<std::pair<int, int>> units;  // kind, count
    int color;
  } cases[] = {
      {{{Etac, 1}, {Battleship, 3}}, LIGHTGREEN}, {{{Scout, 2}}, YELLOW},
      {{{Scout, 2}, {Battleship, 1}}, LIGHTRED},  {{{Cruiser, 1}, {Destroyer, 4}}, LIGHTMAGENTA},
      {{{Destroyer, 1}, {FullTT, 2}}, LIGHTCYAN}, {{{FullTT, 1}, {EmptyTT, 1}}, WHITE},
      {{{Scout, 1}, {EmptyTT, 1}}, WHITE},        {{}, WHITE},
  };
  int n = 0;
  for (const auto& c : cases) {
    FLEETS& f = zdtest::AddFleet(++n, 1, 1);
    for (auto [kind, count] : c.units) f.Units[kind] = static_cast<int16_t>(count);
    EXPECT_EQ(GetFleetColor(n), c.color) << n;
  }
}

// Fleets 7 (battleships), 12 (scouts) and 30 (an ETAC) in one sector, 9 alone in another.
class Crowd : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    zdtest::EmptyGalaxy(18);
    zdtest::AddFleet(30, 6, 6).Units[Etac] = 1;
    zdtest::AddFleet(7, 6, 6).Units[Battleship] = 2;
    zdtest::AddFleet(12, 6, 6).Units[Scout] = 1;
    zdtest::AddFleet(9, 10, 10).Units[Destroyer] = 1;
  }
};

TEST_F(Crowd, TheMapShowsTheFirstFleetAndTheStripTheGroupInItsColours) {
  Start(1);
  ClickBox(4);  // Fleet Location
  EXPECT_EQ(MapStatus, 3);
  EXPECT_EQ(FleetGrid[SectorCell(6, 6)], 7);
  EXPECT_EQ(FleetLink[7], 12);
  EXPECT_EQ(FleetLink[12], 30);
  EXPECT_EQ(FleetLink[30], 0);
  // "7" above the sector in fleet 7's colour, "9" above its own.
  const int x = SectorX(6), y = SectorY(6);
  EXPECT_EQ(Inks(x - 6, y - 9, x + 6, y - 5), Digit(LIGHTRED));
  EXPECT_EQ(Inks(SectorX(10) - 6, SectorY(10) - 9, SectorX(10) + 6, SectorY(10) - 5),
            Digit(LIGHTCYAN));
  // The strip: "7+" " 12" " 30" and the full stop, each number in its own colour; 9 is alone.
  ASSERT_EQ(StripFleets(), (std::vector<int>{7, 12, 30}));
  const int top = FleetNumTop, bottom = FleetNumY[0] - 1;
  EXPECT_EQ(Inks(0, top, FleetNumX[0] - 1, bottom), Digit(LIGHTRED));
  EXPECT_EQ(Inks(FleetNumX[0], top, FleetNumX[1] - 1, bottom), Digit(YELLOW));
  EXPECT_EQ(Inks(FleetNumX[1], top, FleetNumX[2] - 1, bottom), Digit(LIGHTGREEN));
  EXPECT_EQ(Inks(FleetNumX[2], top, FleetNumX[2] + 6, bottom), Digit(LIGHTGREEN));  // "."
  EXPECT_EQ(Inks(FleetNumX[2] + 7, top, MaxX, MaxY), "");
  EXPECT_EQ(MoreFleet, 0);
  // A click on a number of the strip picks its fleet.
  Click(FleetNumX[1] - 2, FleetNumY[1] - 3);
  EXPECT_EQ(ReturnFleet, 12);
}

TEST_F(Crowd, AClickOnTheNumberPicksTheFirstFleetAndPlanetsOnlyKeepItPickable) {
  Start(1);
  ClickBox(4);
  Click(SectorX(6), SectorY(6) - 5);  // on the printed "7"
  EXPECT_EQ(ReturnFleet, 7);
  EXPECT_EQ(ReturnX, 6);
  EXPECT_EQ(ReturnY, 6);
  ClickBox(0);  // planets only: the numbers go, the grid stays
  EXPECT_EQ(Inks(SectorX(6) - 6, SectorY(6) - 9, SectorX(6) + 6, SectorY(6) - 5), "");
  Click(SectorX(10), SectorY(10) - 5);
  EXPECT_EQ(ReturnFleet, 9);
}

TEST_F(Crowd, TheTransportsOnlyFilterShowsScoutsWithTransportsButNotScoutsAlone) {
  zdtest::AddFleet(40, 2, 2).Units[Scout] = 1;
  FLEETS& mixed = zdtest::AddFleet(41, 3, 3);
  mixed.Units[Scout] = 1;
  mixed.Units[EmptyTT] = 2;
  Start(1);
  // Row 5 of the fleet legend, " Transports only."
  Click(MapWidth + 30, FleetTop + 6 * FleetHeight + 2);
  EXPECT_EQ(DisplayFleet, WHITE);
  EXPECT_EQ(MapStatus, 3);  // the fleets shown again at once
  EXPECT_EQ(FleetGrid[SectorCell(3, 3)], 41);
  EXPECT_EQ(FleetGrid[SectorCell(2, 2)], 0);
  EXPECT_EQ(FleetGrid[SectorCell(6, 6)], 0);
  // The star before the row, and the title clearing the filter.
  EXPECT_EQ(Inks(MapWidth + 1, FleetTop + 6 * FleetHeight, MapWidth + 8,
                 FleetTop + 6 * FleetHeight + 7), Digit(WHITE));
  Click(MapWidth + 30, FleetTop + 1);
  EXPECT_EQ(DisplayFleet, 0);
  EXPECT_EQ(FleetGrid[SectorCell(2, 2)], 40);
  EXPECT_EQ(FleetGrid[SectorCell(6, 6)], 7);
}

TEST_F(MapTest, AJoiningFleetStandsAtTheDestinationOfTheFleetItJoins) {
  zdtest::EmptyGalaxy(18);
  FLEETS& joiner = zdtest::AddFleet(5, 2, 2);
  joiner.Mission = 13;
  joiner.JoinTo = 8;
  joiner.XDest = joiner.YDest = 0;
  joiner.Units[Cruiser] = 1;
  FLEETS& target = zdtest::AddFleet(8, 4, 4);
  target.Mission = 1;
  target.XDest = 15;
  target.YDest = 11;
  target.Units[Destroyer] = 1;
  zdtest::AddFleet(3, 2, 2).Units[Scout] = 1;  // with fleet 5 at its sector, not its goal
  Start(1);
  ClickBox(5);  // Fleet Destination
  EXPECT_EQ(LastFleetMode, 1);
  EXPECT_EQ(FleetGrid[SectorCell(15, 11)], 5);
  EXPECT_EQ(FleetLink[5], 8);
  EXPECT_EQ(StripFleets(), (std::vector<int>{5, 8}));
  EXPECT_EQ(FleetGrid[SectorCell(2, 2)], 3);
  EXPECT_EQ(FleetLink[3], 0);
  ClickBox(4);
  EXPECT_EQ(FleetGrid[SectorCell(2, 2)], 3);
  EXPECT_EQ(FleetLink[3], 5);
  EXPECT_EQ(StripFleets(), (std::vector<int>{3, 5}));
}

TEST_F(MapTest, AFleetWhoseSectorLiesOutsideTheGalaxyIsLeftOff) {
  zdtest::EmptyGalaxy(18);
  zdtest::AddFleet(1, 4, 4).Units[Scout] = 1;
  FLEETS& lost = zdtest::AddFleet(2, 4, 4);
  lost.XDest = 0;
  lost.YDest = 0;
  FLEETS& far = zdtest::AddFleet(3, 4, 4);
  far.XDest = 19;
  far.YDest = 30;
  zdtest::AddStarbase(1, 4, 4).XDest = 200;
  Start(1);
  ClickBox(5);
  for (int cell = 0; cell < 18 * 18; ++cell)
    EXPECT_TRUE(FleetGrid[cell] == 0 || cell == SectorCell(4, 4)) << cell;
  EXPECT_EQ(FleetGrid[SectorCell(4, 4)], 1);
  EXPECT_EQ(FleetLink[1], 0);
  EXPECT_EQ(FleetNumIndex, 0);  // no group: an empty strip
  EXPECT_EQ(Inks(0, FleetNumTop, MaxX, MaxY), "");
  Click(30, FleetNumTop + 4);
  EXPECT_EQ(ReturnFleet, 0);
  ClickBox(7);  // starbases at their destinations: the one at 200 is nowhere
  for (int cell = 0; cell < 18 * 18; ++cell) EXPECT_EQ(FleetGrid[cell], 0) << cell;
}

// Groups of two in every sector of the bottom rows: far more than one page holds.
void ManyGroups(int groups) {
  zdtest::EmptyGalaxy(18);
  for (int g = 0; g < groups; ++g) {
    const int X = g % 18 + 1, Y = g / 18 + 1;
    zdtest::AddFleet(2 * g + 1, X, Y).Units[Scout] = 1;
    zdtest::AddFleet(2 * g + 2, X, Y).Units[Destroyer] = 1;
  }
}

TEST_F(MapTest, ALongStripStopsAtAGroupWithMoreAndTheNextPageBeginsThere) {
  ManyGroups(120);
  Start(1);
  ClickBox(4);
  ASSERT_NE(MoreFleet, 0);
  // "More" in light grey at the bottom right.
  EXPECT_EQ(Inks(MaxX - 20, MaxY - 7, MaxX, MaxY), Digit(LIGHTGRAY));
  // A page ends with the first numbers of the group that did not fit; the next page shows
  // that group whole.
  std::vector<int> seen;
  auto take = [&seen](int nextGroup) {
    for (int i = 0; i < FleetNumIndex && FleetNum[i] != nextGroup; ++i) seen.push_back(FleetNum[i]);
  };
  int pages = 1;
  while (MoreFleet != 0 && pages < 20) {
    const int next = MoreFleet;
    take(next);
    Click(MaxX - 2, MaxY - 2);
    ++pages;
    ASSERT_GT(FleetNumIndex, 0);
    EXPECT_EQ(FleetNum[0], next);
  }
  take(0);
  EXPECT_EQ(MoreFleet, 0);
  EXPECT_GT(pages, 1);
  EXPECT_EQ(Inks(MaxX - 20, MaxY - 7, MaxX, MaxY).find('7'), std::string::npos);
  // Every fleet of every group turns up, in order, and none twice.
  std::vector<int> all;
  for (int n = 1; n <= 240; ++n) all.push_back(n);
  EXPECT_EQ(seen, all);
}

TEST_F(MapTest, OnlyTheFirstHundredNumbersOfAPageCanBeClicked) {
  zdtest::EmptyGalaxy(18);
  for (int n = 1; n <= 150; ++n) zdtest::AddFleet(n, 7, 7).Units[Scout] = 1;
  Start(1);
  ClickBox(4);
  ASSERT_EQ(FleetNumIndex, MaxFleetNums);
  // Numbers were written after the hundredth: ink right of its end or on a lower line.
  const int lastX = FleetNumX[99], lastBottom = FleetNumY[99];
  const bool more = Inks(lastX + 1, lastBottom - 8, MaxX - 25, lastBottom - 1) != "" ||
                    (lastBottom + 1 <= MaxY && Inks(0, lastBottom + 1, MaxX - 25, MaxY) != "");
  ASSERT_TRUE(more);
  Click(FleetNumX[99] - 1, FleetNumY[99] - 2);
  EXPECT_EQ(ReturnFleet, FleetNum[99]);
  ReturnFleet = 0;
  Click(MaxX - 30, MaxY - 2);  // on the last line, past every entry noted
  EXPECT_EQ(ReturnFleet, 0);
}

TEST_F(MapTest, ALongStarbaseStripPagesThroughTheStarbases) {
  zdtest::EmptyGalaxy(18);
  for (int g = 0; g < 90; ++g) {
    zdtest::AddStarbase(2 * g + 1, g % 18 + 1, g / 18 + 1);
    zdtest::AddStarbase(2 * g + 2, g % 18 + 1, g / 18 + 1);
  }
  zdtest::AddFleet(1, 9, 9);
  zdtest::AddFleet(2, 9, 9);  // a fleet group that must not turn up in the starbase pages
  Start(1);
  ClickBox(6);
  ASSERT_NE(MoreFleet, 0);
  EXPECT_EQ(Inks(0, FleetNumTop, MaxX - 25, MaxY), Digit(WHITE));
  std::vector<int> seen;
  for (int pages = 1; pages < 20; ++pages) {
    const int next = MoreFleet;
    for (int i = 0; i < FleetNumIndex && FleetNum[i] != next; ++i) seen.push_back(FleetNum[i]);
    if (next == 0) break;
    Click(MaxX - 2, MaxY - 2);
    EXPECT_EQ(FleetNum[0], next);
    EXPECT_EQ(Inks(0, FleetNumTop, MaxX - 25, MaxY), Digit(WHITE));
  }
  std::vector<int> all;
  for (int n = 1; n <= 180; ++n) all.push_back(n);
  EXPECT_EQ(seen, all);
}

TEST_F(MapTest, StarbasesStandAtTheirSectorsOrDestinationsInWhite) {
  zdtest::EmptyGalaxy(18);
  STARBASES& moving = zdtest::AddStarbase(2, 4, 4);
  moving.XDest = 8;
  moving.YDest = 8;
  zdtest::AddStarbase(5, 4, 4);
  Start(1);
  ClickBox(6);
  EXPECT_EQ(MapStatus, 4);
  EXPECT_EQ(FleetGrid[SectorCell(4, 4)], 2);
  EXPECT_EQ(StripFleets(), (std::vector<int>{2, 5}));
  EXPECT_EQ(Inks(SectorX(4) - 6, SectorY(4) - 9, SectorX(4) + 6, SectorY(4) - 5), Digit(WHITE));
  ClickBox(7);
  EXPECT_EQ(FleetGrid[SectorCell(8, 8)], 2);
  EXPECT_EQ(FleetGrid[SectorCell(4, 4)], 5);
  EXPECT_EQ(FleetNumIndex, 0);
  EXPECT_EQ(LastFleetMode, 0);  // the fleet mode is the fleets' own
}

}  // namespace
