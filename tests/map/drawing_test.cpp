// The planets in their owners' symbols and colours, the name and production labels, and the
// owner legend as a filter.
#include <cstring>

#include "filters.h"
#include "galaxy.h"
#include "grids.h"
#include "labels.h"
#include "legends.h"
#include "mapfixture.h"
#include "owners.h"
#include "planets.h"

namespace {

using zdtest::Colours;
using zdtest::Inks;
using zdtest::MapTest;
using zdtest::Pixel;

struct SymbolCase {
  const char* owner;
  int color;
  // Pixels right of the centre at 0 to 4 along the row, and (1, 1) on the diagonal: '#' in
  // the colour, '.' background.
  const char* row;
  char diagonal;
};

const SymbolCase Symbols[] = {
    {"None", CYAN, "...##", '.'},       // ring: radius 4 and 3
    {"#2", LIGHTGRAY, "#####", '#'},    // solid disc
    {"#8", LIGHTGRAY, "#####", '.'},    // ring with a plus
    {"#14", LIGHTGRAY, "###.#", '#'},   // ring with a centre of radius 2
    {"#20", LIGHTGRAY, "#...#", '#'},   // ring with a cross
    {"?", GREEN, "...##", '.'},
    {"#7", LIGHTBLUE, "#####", '#'},
    {"#25", LIGHTBLUE, "#...#", '#'},
    {"#99", GREEN, "...##", '.'},       // an owner the table does not hold: as "?"
};

class Symbol : public MapTest, public ::testing::WithParamInterface<SymbolCase> {};

TEST_P(Symbol, EachPatternInItsOwnersColourAtThePlanetsPixel) {
  const SymbolCase& c = GetParam();
  zdtest::EmptyGalaxy(18);
  zdtest::AddPlanet(9, 9, c.owner);
  Start(1);
  const int x = SectorX(9), y = SectorY(9);
  EXPECT_EQ(Inks(x - 4, y - 4, x + 4, y + 4), std::string(1, "0123456789abcdef"[c.color]));
  std::string row;
  for (int dx = 0; dx <= 4; ++dx) row += Pixel(x + dx, y) ? '#' : '.';
  EXPECT_EQ(row, c.row);
  EXPECT_EQ(Pixel(x + 1, y + 1) ? '#' : '.', c.diagonal);
  EXPECT_EQ(Inks(x - 8, y - 8, x + 8, y - 5), "");  // nothing beyond the radius
  EXPECT_EQ(Inks(x + 5, y - 4, x + 8, y + 4), "");
}

INSTANTIATE_TEST_SUITE_P(EveryPattern, Symbol, ::testing::ValuesIn(Symbols));

TEST_F(MapTest, TheDotGridMarksEverySectorAndPlanetsOutsideTheGalaxyAreLeftOut) {
  zdtest::EmptyGalaxy(18);
  zdtest::AddPlanet(0, 5, "#3");
  zdtest::AddPlanet(19, 5, "#3");
  zdtest::AddPlanet(5, 40, "#3");
  Start(1);
  for (int X = 1; X <= 18; ++X)
    for (int Y = 1; Y <= 18; ++Y) EXPECT_EQ(Pixel(SectorX(X), SectorY(Y)), WHITE) << X << "," << Y;
  for (int cell = 0; cell < 18 * 18; ++cell) EXPECT_EQ(PlanetGrid[cell], 0);
  EXPECT_EQ(Inks(0, 0, MapWidth, MaxY), "f");  // only the dots
}

TEST_F(MapTest, ThePlanetGridHoldsNamedPlanetsPositiveAndUnnamedNegative) {
  zdtest::EmptyGalaxy(18);
  zdtest::AddPlanet(1, 1, "#3", "Home");
  zdtest::AddPlanet(2, 1, "?", "UNKNOWN");
  zdtest::AddPlanet(18, 18, "?", "Not Named Yet");
  zdtest::AddPlanet(3, 1, "None", "Unowned");
  Start(1);
  EXPECT_EQ(PlanetGrid[0], 1);
  EXPECT_EQ(PlanetGrid[1], -2);
  EXPECT_EQ(PlanetGrid[18 * 18 - 1], -3);
  EXPECT_EQ(PlanetGrid[2], 4);
}

struct PlacementCase {
  const char* what;
  std::vector<std::pair<int, const char*>> row;  // columns (X) and names of the row's planets
  int planet;                                     // the X of the planet looked at
  int expected;
};

// Names: away from a named left neighbour or any planet two to the left, else from any right
// neighbour or a named one two to the right.
const PlacementCase Placements[] = {
    {"alone", {{9, "A"}}, 9, CENTER_TEXT},
    {"first column", {{1, "A"}, {2, "B"}}, 1, LEFT_TEXT},
    {"last column", {{18, "A"}}, 18, RIGHT_TEXT},
    {"last column with a named left neighbour", {{17, "B"}, {18, "A"}}, 18, LEFT_TEXT},
    {"unnamed left neighbour", {{8, "UNKNOWN"}, {9, "A"}}, 9, CENTER_TEXT},
    {"any planet two to the left", {{7, "UNKNOWN"}, {9, "A"}}, 9, LEFT_TEXT},
    {"any right neighbour", {{9, "A"}, {10, "Not Named Yet"}}, 9, RIGHT_TEXT},
    {"named two to the right", {{9, "A"}, {11, "B"}}, 9, RIGHT_TEXT},
    {"unnamed two to the right", {{9, "A"}, {11, "UNKNOWN"}}, 9, CENTER_TEXT},
    {"Unowned counts as named", {{8, "Unowned"}, {9, "A"}}, 9, LEFT_TEXT},
    {"next to last column", {{17, "A"}}, 17, CENTER_TEXT},
};

TEST_F(MapTest, NamesArePlacedAwayFromTheirNeighbours) {
  for (const PlacementCase& c : Placements) {
    zdtest::EmptyGalaxy(18);
    int looked = 0;
    for (auto [x, name] : c.row) {
      zdtest::AddPlanet(x, 5, "#3", name);
      if (x == c.planet) looked = NumPlanets;
    }
    // The first cell of the row above is no neighbour of the row's last columns.
    zdtest::AddPlanet(1, 6, "#3", "Above");
    Start(1);
    EXPECT_EQ(NameJustification(looked), c.expected) << c.what;
    Stop();
  }
}

TEST_F(MapTest, ANamesPlaceOnTheScreenFollowsItsJustification) {
  zdtest::EmptyGalaxy(18);
  zdtest::AddPlanet(1, 5, "#3", "Wwww");    // left: starts at the planet
  zdtest::AddPlanet(18, 5, "#3", "Wwww");   // right: ends there
  zdtest::AddPlanet(9, 5, "#3", "Wwww");    // centred
  zdtest::AddPlanet(9, 12, "None", "Unowned");
  Start(1);
  ClickBox(1);  // Planet Names
  EXPECT_EQ(MapStatus, 2);
  const int y = SectorY(5);
  auto spread = [&](int X) {  // the white columns of the letters beside the planet
    int lo = MaxX, hi = -1;
    for (int x = SectorX(X) - 40; x <= SectorX(X) + 40; ++x)
      for (int dy = 1; dy <= 3; ++dy)
        if (x >= 0 && x <= MapWidth && Pixel(x, y - dy) == WHITE) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    return std::make_pair(lo - SectorX(X), hi - SectorX(X));
  };
  auto [leftLo, leftHi] = spread(1);
  EXPECT_GE(leftLo, 0);
  EXPECT_GT(leftHi, 10);
  auto [rightLo, rightHi] = spread(18);
  EXPECT_LE(rightHi, 0);
  EXPECT_LT(rightLo, -10);
  auto [midLo, midHi] = spread(9);
  EXPECT_LT(midLo, -5);
  EXPECT_GT(midHi, 5);
  // "Unowned" is no label.
  EXPECT_EQ(Inks(SectorX(9) - 30, SectorY(12) - 9, SectorX(9) + 30, SectorY(12) - 5), "");
}

TEST_F(MapTest, ProductionStandsAboveAndBelowThePlanetAndZeroIsNoLabel) {
  zdtest::EmptyGalaxy(18);
  zdtest::AddPlanet(9, 9, "#3", "A", 40, 60);
  zdtest::AddPlanet(3, 3, "#3", "B", 0, 0);
  Start(1);
  const int x = SectorX(9), y = SectorY(9);
  ClickBox(2);  // current production
  EXPECT_EQ(MapStatus, 1);
  EXPECT_EQ(Inks(x - 10, y - 9, x + 10, y - 5), "f");  // above the symbol
  EXPECT_EQ(Inks(x - 10, y + 5, x + 10, y + 9), "");
  ClickBox(3);  // maximum production joins it, below
  EXPECT_EQ(Inks(x - 10, y - 9, x + 10, y - 5), "f");
  EXPECT_EQ(Inks(x - 10, y + 5, x + 10, y + 7), "f");
  EXPECT_EQ(Inks(SectorX(3) - 10, SectorY(3) - 10, SectorX(3) + 10, SectorY(3) - 5), "");
  EXPECT_EQ(Inks(SectorX(3) - 10, SectorY(3) + 5, SectorX(3) + 10, SectorY(3) + 10), "");
  // Names on the map: production redraws it first.
  ClickBox(1);
  ClickBox(3);
  EXPECT_EQ(Inks(x - 10, y - 9, x + 10, y - 6), "");  // names and current production gone
  EXPECT_EQ(Inks(x - 10, y + 5, x + 10, y + 7), "f");
}

TEST_F(MapTest, ProductionLabelsAreJustifiedAwayFromAnyNeighbour) {
  zdtest::EmptyGalaxy(18);
  zdtest::AddPlanet(1, 4, "#3", "A", 1, 1);
  zdtest::AddPlanet(2, 4, "#3", "UNKNOWN", 1, 1);
  zdtest::AddPlanet(3, 4, "#3", "C", 1, 1);
  zdtest::AddPlanet(9, 4, "#3", "D", 1, 1);
  zdtest::AddPlanet(18, 4, "#3", "E", 1, 1);
  zdtest::AddPlanet(17, 8, "#3", "F", 1, 1);
  zdtest::AddPlanet(18, 8, "#3", "G", 1, 1);
  Start(1);
  EXPECT_EQ(ProductionJustification(1), RIGHT_TEXT);  // first column, a neighbour right
  EXPECT_EQ(ProductionJustification(2), LEFT_TEXT);
  EXPECT_EQ(ProductionJustification(3), LEFT_TEXT);
  EXPECT_EQ(ProductionJustification(4), CENTER_TEXT);
  EXPECT_EQ(ProductionJustification(5), CENTER_TEXT);  // last column, nobody beside it
  EXPECT_EQ(ProductionJustification(6), RIGHT_TEXT);
  EXPECT_EQ(ProductionJustification(7), LEFT_TEXT);
}

TEST_F(MapTest, TheOwnerFilterOfUnknownOwnersDrawsAndLabelsOnlyTheirPlanetsWithAStar) {
  zdtest::EmptyGalaxy(18);
  zdtest::AddPlanet(4, 4, "#3", "Mine");
  zdtest::AddPlanet(8, 8, "?", "Theirs");
  zdtest::AddPlanet(12, 12, "None", "Free");
  Start(1);
  // Entry 1 ("?") of the legend: second in the first row of entries.
  Click(MapWidth + OwnerWidth + OwnerWidth / 2, OwnerTop + OwnerHeight + 4);
  EXPECT_STREQ(DisplayOwner, "?");
  EXPECT_EQ(Inks(SectorX(4) - 4, SectorY(4) - 4, SectorX(4) + 4, SectorY(4) + 4), "f");  // a dot
  EXPECT_EQ(Inks(SectorX(8) - 4, SectorY(8) - 4, SectorX(8) + 4, SectorY(8) + 4), "2");
  EXPECT_EQ(Inks(SectorX(12) - 4, SectorY(12) - 4, SectorX(12) + 4, SectorY(12) + 4), "f");
  // The star at the entry's top left, and at no other entry.
  const int left = MapWidth + 1, top = OwnerTop;
  EXPECT_NE(Inks(left + OwnerWidth, top + OwnerHeight, left + OwnerWidth + 7,
                 top + OwnerHeight + 7).find('f'), std::string::npos);
  EXPECT_EQ(Inks(left, top + OwnerHeight, left + 7, top + OwnerHeight + 7), "");
  ClickBox(1);  // names of the filtered planets only
  EXPECT_EQ(Inks(SectorX(8) - 30, SectorY(8) - 9, SectorX(8) + 30, SectorY(8) - 6), "f");
  EXPECT_EQ(Inks(SectorX(4) - 30, SectorY(4) - 9, SectorX(4) + 30, SectorY(4) - 6), "");
  // The title line clears the filter and the star.
  Click(MapWidth + 20, OwnerTop + 2);
  EXPECT_STREQ(DisplayOwner, "");
  EXPECT_EQ(Inks(left + OwnerWidth, top + OwnerHeight, left + OwnerWidth + 7,
                 top + OwnerHeight + 7), "");
  EXPECT_EQ(Inks(SectorX(4) - 4, SectorY(4) - 4, SectorX(4) + 4, SectorY(4) + 4), "6");
}

TEST_F(MapTest, TheOwnerLegendListsAsManyEmpiresAsTheGalaxyHas) {
  const struct {
    int size, empires;
  } cases[] = {{18, 4}, {27, 9}, {36, 16}, {45, 25}};
  for (const auto& c : cases) {
    zdtest::EmptyGalaxy(c.size);
    Start(1);
    EXPECT_EQ(OwnerEmpires, c.empires) << c.size;
    // The symbol of the last entry, "#<empires>", and nothing where one more would stand.
    const int last = c.empires + 1, next = c.empires + 2;
    auto spot = [&](int i) {
      const int x = MapWidth + 1 + (i % 3) * OwnerWidth + 12;
      const int y = OwnerTop + (i / 3 + 1) * OwnerHeight + 3;
      return Inks(x - 4, y - 4, x + 4, y + 4);
    };
    EXPECT_EQ(spot(last), std::string(1, "0123456789abcdef"[PlanetColor[last]])) << c.size;
    if (next < NumOwnerIds) {
      EXPECT_EQ(spot(next), "") << c.size;
    }
    Stop();
  }
}

}  // namespace
