// The planet list (rows, owners, map size) and the planet details (spent, available, builds).
#include <cstring>

#include "builder_support.h"

namespace {

// The capture's planet list with these rows.
void SetRows(Capture& c, const std::vector<std::string>& rows) {
  // The nine lines ahead of the planet rows stay; the default rows after them are dropped, so a
  // test's planets come from its own rows, numbered from 1 in the order given.
  std::vector<std::string> list(c.planetList.begin(), c.planetList.begin() + 9);
  list.insert(list.end(), rows.begin(), rows.end());
  list.push_back("(Press Return)");
  c.planetList = list;
}

// The capture's planet details with these blocks.
void SetBlocks(Capture& c, const std::vector<std::vector<std::string>>& blocks) {
  // Nine leading lines stay here too. An empty block list is allowed: Available then comes from
  // the planet row instead of from points spent and available.
  std::vector<std::string> d(c.details.begin(), c.details.begin() + 9);
  for (const auto& b : blocks) d.insert(d.end(), b.begin(), b.end());
  d.push_back("PLANET COMMAND [?]: ");
  c.details = d;
}

// A capture without starbases, so that the spending limits are those of the planet sections
// capped by CurrProd - 1 only.
Capture NoStarbases() {
  Capture c;
  // Index 5 is the first line after the five that SetStarbaseRows keeps as headings, so this takes
  // out the default starbase row.
  c.starbases.erase(c.starbases.begin() + 5);
  return c;
}

TEST_F(BuilderTest, PlanetRowFillsTheRecord) {
  Capture cap = NoStarbases();
  BuildOk(cap);
  ASSERT_EQ(NumPlanets, 2);
  const PLANETS& p = Planets[1];
  EXPECT_STREQ(p.Name, "Terra");
  EXPECT_STREQ(p.Owner, "#3");
  // A year is held as five characters: four digits and a blank, as wide as "Never".
  EXPECT_STREQ(p.YearSeen, "3011 ");
  EXPECT_STREQ(p.YearScout, "3011 ");
  // The unary plus turns the field into an int value, so the macro binds no reference to the
  // record's own field.
  EXPECT_EQ(+p.XCord, 4);
  EXPECT_EQ(+p.YCord, 5);
  EXPECT_EQ(+p.OwnerSort, 3);
  EXPECT_EQ(+p.MaxProd, 80);
  EXPECT_EQ(+p.Armies, 6);
  EXPECT_EQ(+p.GrBats, 2);
  EXPECT_EQ(+p.CurrProd, 40);
  EXPECT_EQ(+p.StoredPts, 50);
  EXPECT_EQ(+p.Available, 30);  // 20 available + 10 spent in its details block
  EXPECT_EQ(+p.Builds[BuildDD], 3);
  EXPECT_EQ(+Planets[2].Available, 39);  // no details block: min(40 - 1, 50)
  EXPECT_EQ(NumMyPlanets, 1);
}

// The blanks around the owner are dropped, and the sort key follows from what is left: 0 for
// "None", 99 for "?", otherwise the number after the "#".
TEST_F(BuilderTest, OwnerRule) {
  struct Case {
    std::string columns;  // columns 29 to 32
    const char* owner;
    int sort;
  } cases[] = {
      {"None", "None", 0}, {"  ? ", "?", 99}, {" #3 ", "#3", 3}, {" #12", "#12", 12},
  };
  for (const Case& c : cases) {
    // Tables are cleared before each case, so a record left by the case before cannot satisfy the
    // checks.
    ClearTables();
    Capture cap;
    SetRows(cap, {PlanetRow(4, 5, "X", c.columns)});
    BuildOk(cap);
    EXPECT_STREQ(Planets[1].Owner, c.owner) << c.columns;
    EXPECT_EQ(+Planets[1].OwnerSort, c.sort) << c.columns;
    // The capture belongs to player #3, so " #3 " counts as an own planet and " #12" does not.
    EXPECT_EQ(NumMyPlanets, std::strcmp(c.owner, "#3") == 0 ? 1 : 0) << c.columns;
  }
}

// A name keeps its inner double blank and is cut at 20 characters. The scout year arrives as four
// characters, and "Neve" has to come out as "Never".
TEST_F(BuilderTest, NamesAndScoutYears) {
  Capture cap;
  SetRows(cap, {PlanetRow(1, 1, "Alpha Centauri  B", "None", 80, 1, 1, 40, 50, "Neve"),
                PlanetRow(2, 1, "ABCDEFGHIJKLMNOPQRSTU", "None"),  // 21 characters: 20 kept
                PlanetRow(3, 1, "Not Named Yet", "None", 80, 1, 1, 40, 50, "3007")});
  BuildOk(cap);
  EXPECT_STREQ(Planets[1].Name, "Alpha Centauri  B");
  EXPECT_STREQ(Planets[1].YearScout, "Never");
  EXPECT_STREQ(Planets[2].Name, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_STREQ(Planets[2].Owner, "None");  // the 21st character does not spill into the owner
  EXPECT_STREQ(Planets[3].Name, "Not Named Yet");
  EXPECT_STREQ(Planets[3].YearScout, "3007 ");
}

// Both conditions are needed: the planet is the player's own and was never scouted. Its row
// figures (7, 8, 2) then give way to fixed ones, and the spending limit is worked out from those:
// min(100 - 1, 35) = 35.
TEST_F(BuilderTest, OwnNeverScoutedPlanetGetsHomeWorldFigures) {
  Capture cap = NoStarbases();
  SetRows(cap, {PlanetRow(4, 5, "Home", " #3 ", 7, 1, 1, 8, 2, "Neve"),
                PlanetRow(6, 6, "Other", " #12", 7, 1, 1, 8, 2, "Neve")});
  // With no detail blocks, Available can come from the planet's figures alone.
  SetBlocks(cap, {});
  BuildOk(cap);
  const PLANETS& home = Planets[1];
  EXPECT_EQ(+home.CurrProd, 100);
  EXPECT_EQ(+home.MaxProd, 100);
  EXPECT_EQ(+home.StoredPts, 35);
  EXPECT_EQ(+home.Armies, 10);
  EXPECT_EQ(+home.GrBats, 4);
  EXPECT_EQ(+home.Available, 35);
  EXPECT_EQ(+Planets[2].CurrProd, 8);  // someone else's planet keeps its figures
  EXPECT_EQ(+Planets[2].Available, 2);
}

// The stored points are raised to zero before the limit is taken, but the limit itself is not:
// min(40 - 1, 0) = 0 for the first planet, min(0 - 1, 0) = -1 for the second.
TEST_F(BuilderTest, NegativeStoredPointsBecomeZero) {
  Capture cap = NoStarbases();
  SetRows(cap, {PlanetRow(1, 1, "A", "None", 80, 1, 1, 40, -5), PlanetRow(2, 1, "B", "None", 80, 1, 1, 0, -5)});
  SetBlocks(cap, {});
  BuildOk(cap);
  EXPECT_EQ(+Planets[1].StoredPts, 0);
  EXPECT_EQ(+Planets[1].Available, 0);
  EXPECT_EQ(+Planets[2].StoredPts, 0);
  EXPECT_EQ(+Planets[2].Available, -1);
}

TEST_F(BuilderTest, LinesWithoutALeadingNumberArePassedOver) {
  Capture cap;
  // A leading zero, a prompt, a heading and an empty line are skipped without ending the list, so
  // "Second" after them still becomes planet 2.
  SetRows(cap, {" 0  3  Zero row", PlanetRow(4, 5), "More (Y/n)?",
                "  X  Y  Name", "", PlanetRow(7, 7, "Second")});
  BuildOk(cap);
  ASSERT_EQ(NumPlanets, 2);
  EXPECT_STREQ(Planets[2].Name, "Second");
}

TEST_F(BuilderTest, AtMost125Planets) {
  // 125 rows just fit the table; one more must stop the build rather than be dropped quietly.
  for (int n : {125, 126}) {
    ClearTables();
    Capture cap;
    std::vector<std::string> rows;
    // Coordinates stay within 1 to 40 and so repeat: rows 1 and 41 both lie at (2,2). Rows at the
    // same place still count as separate planets.
    for (int i = 1; i <= n; ++i) rows.push_back(PlanetRow(i % 40 + 1, i % 40 + 1, "P" + std::to_string(i)));
    SetRows(cap, rows);
    auto error = Build(cap);
    if (n == 125) {
      // The part after << runs only when the check fails, so the error is not dereferenced while
      // it is empty.
      EXPECT_FALSE(error) << *error;
      EXPECT_EQ(NumPlanets, 125);
      EXPECT_STREQ(Planets[125].Name, "P125");
    } else {
      EXPECT_EQ(error, "More planets in file than maximum allowed.");
    }
  }
}

// The map is square and takes the smallest of 18, 27, 36 and 45 that holds the largest X: 18 gives
// 18, 19 gives 27. Case 0 stands for an empty planet list, which gives 45.
TEST_F(BuilderTest, MapSizeFollowsTheLargestX) {
  struct Case {
    int x;
    int size;
  } cases[] = {{1, 18}, {18, 18}, {19, 27}, {27, 27}, {28, 36}, {36, 36}, {37, 45}, {45, 45}, {0, 45}};
  for (const Case& c : cases) {
    ClearTables();
    Capture cap;
    // The largest Y plays no part.
    if (c.x == 0)
      SetRows(cap, {});
    else
      SetRows(cap, {PlanetRow(1, 44), PlanetRow(c.x, 2)});
    // If Y counted, the row at (1,44) would make every map 45 wide, and the cases with a smaller
    // size would fail.
    BuildOk(cap);
    EXPECT_EQ(MaxXCord, c.size) << c.x;
    EXPECT_EQ(MaxYCord, c.size) << c.x;
  }
  // Holds because the empty list is the last case; a case added after it would break this check.
  EXPECT_EQ(NumPlanets, 0);
}

// "(5,1" is also how "(5,12)" begins, so a comparison that stopped early would give the block to
// planet 1. The block for (9,9) must change no planet at all.
TEST_F(BuilderTest, DetailBlockFindsItsPlanetByTheWholeLocation) {
  Capture cap = NoStarbases();
  SetRows(cap, {PlanetRow(5, 1, "FiveOne", "None", 80, 1, 1, 90, 50), PlanetRow(5, 12, "FiveTwelve", "None", 80, 1, 1, 90, 50)});
  SetBlocks(cap, {DetailBlock("(5,12)", 4, 30, {BuildLine(2, "cruisers", true)}),
                  DetailBlock("(9,9)", 4, 30, {BuildLine(7, "scouts", true)})});  // no such planet
  BuildOk(cap);
  EXPECT_EQ(+Planets[1].Available, 50);  // untouched: min(90 - 1, 50)
  EXPECT_EQ(+Planets[1].Builds[BuildCA], 0);
  // 4 spent + 30 available, well under the cap of 90 - 1 = 89.
  EXPECT_EQ(+Planets[2].Available, 34);
  EXPECT_EQ(+Planets[2].Builds[BuildCA], 2);
  for (int i = 1; i <= 2; ++i) EXPECT_EQ(+Planets[i].Builds[BuildSC], 0);
}

TEST_F(BuilderTest, BuildListsByName) {
  Capture cap = NoStarbases();
  SetRows(cap, {PlanetRow(4, 5, "Built", " #3 ", 80, 1, 1, 90, 50), PlanetRow(6, 6, "Idle")});
  // The counts 11 to 19 run in the order of the Builds slots, so slot k must hold 11 + k and two
  // names mixed up would show.
  std::vector<std::string> builds = {
      BuildLine(11, "armies", true), BuildLine(12, "troop transports"), BuildLine(13, "destroyers"),
      BuildLine(14, "cruisers"),     BuildLine(15, "battleships"),      BuildLine(16, "scouts"),
      BuildLine(17, "ETACs"),        BuildLine(18, "ground batteries"), BuildLine(19, "starbase"),
      BuildLine(99, "groundbat"),  // matches no name: nothing changes
  };
  SetBlocks(cap, {DetailBlock("(4,5)", 0, 10, builds),
                  {Columns({{0, "Location"}, {20, "(6,6)"}}), Columns({{41, "Points Spent"}, {63, "0"}}),
                   Columns({{41, "Points Available"}, {63, "5"}}),
                   Columns({{0, "Building"}, {15, " 4"}, {19, "Nothing"}}), "x"}});
  BuildOk(cap);
  for (int k = 0; k < MaxBuilds; ++k) EXPECT_EQ(+Planets[1].Builds[k], 11 + k) << k;
  // "Nothing" matches no build name either, so the 4 in front of it is stored nowhere.
  for (int k = 0; k < MaxBuilds; ++k) EXPECT_EQ(+Planets[2].Builds[k], 0) << k;
  EXPECT_EQ(+Planets[2].Available, 5);
}

TEST_F(BuilderTest, BuildListEndsAtAShortLine) {
  Capture cap = NoStarbases();
  // A line of 19 characters ends the list; the block right after it is still seen, but one
  // that follows the build list directly is not.
  SetBlocks(cap, {{Columns({{0, "Location"}, {20, "(4,5)"}}), Columns({{41, "Points Spent"}, {63, "1"}}),
                   Columns({{41, "Points Available"}, {63, "2"}}), BuildLine(3, "destroyers", true),
                   std::string(19, 'x'), BuildLine(5, "cruisers")},
                  {Columns({{0, "Location"}, {20, "(9,2)"}}), Columns({{41, "Points Spent"}, {63, "0"}}),
                   Columns({{41, "Points Available"}, {63, "7"}}), BuildLine(1, "scouts", true),
                   Columns({{0, "Location"}, {20, "(4,5)"}}),  // 25 characters: read as a build line
                   ""}});
  BuildOk(cap);
  EXPECT_EQ(+Planets[1].Builds[BuildDD], 3);
  // The cruisers stand after the short line, outside any build list, and are passed over.
  EXPECT_EQ(+Planets[1].Builds[BuildCA], 0);
  // 1 + 2 from the first block. The second "Location" line for (4,5) was taken as a build line, so
  // it opens no block that could replace this figure.
  EXPECT_EQ(+Planets[1].Available, 3);
  EXPECT_EQ(+Planets[2].Builds[BuildSC], 1);
  EXPECT_EQ(+Planets[2].Available, 7);
}

// Offset 0, where the block starts, is left in place. With any one of the next three lines gone,
// the search for it runs through the rest of the input and ends the build with the message.
TEST_F(BuilderTest, DetailBlockWithoutItsLinesReadsToTheEnd) {
  for (int missing = 1; missing <= 3; ++missing) {
    ClearTables();
    Capture cap;
    auto block = DetailBlock("(4,5)", 1, 2, {BuildLine(3, "destroyers", true)});
    block.erase(block.begin() + missing);
    SetBlocks(cap, {block});
    EXPECT_EQ(Build(cap), "Unexpected EOF in input data file.") << missing;
  }
}

}  // namespace
