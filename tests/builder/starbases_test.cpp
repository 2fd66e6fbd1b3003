// The starbase list, the planets it protects, and the spending limits after it.
#include "builder_support.h"

namespace {

// Five lines come before the starbase rows and are kept, the column heading among them; the
// command prompt closes the list. With no rows the prompt follows the headings directly.
void SetStarbaseRows(Capture& c, const std::vector<std::string>& rows) {
  std::vector<std::string> s(c.starbases.begin(), c.starbases.begin() + 5);
  s.insert(s.end(), rows.begin(), rows.end());
  s.push_back("STARBASE COMMAND [?]: ");
  c.starbases = s;
}

// The number in the row picks the slot, so a single row numbered 3 fills Starbases[3] and makes
// the count 3. The row's text is kept whole beside the parsed fields.
TEST_F(BuilderTest, StarbaseRowFillsItsSlot) {
  Capture cap;
  std::string row = StarbaseRow(3, "(9,2)", "(12,14)");
  SetStarbaseRows(cap, {row});
  BuildOk(cap);
  EXPECT_EQ(NumStarbases, 3);
  const STARBASES& s = Starbases[3];
  EXPECT_EQ(+s.XCord, 9);
  EXPECT_EQ(+s.YCord, 2);
  EXPECT_EQ(+s.XDest, 12);
  EXPECT_EQ(+s.YDest, 14);
  EXPECT_EQ(+s.Mission, 0);
  EXPECT_EQ(std::string(s.Line), row);
  EXPECT_STREQ(StarbaseHeading1, Columns({{0, "  #"}, {5, "Location"}, {20, "Destination"}, {57, "Orders"}}).c_str());
  EXPECT_EQ(+Planets[2].Starbase, 0);  // "Halt": no protection
}

// The count is the number of the last row, neither the count of rows nor the highest number: rows
// 1, 2, 5 give 5, while 4 then 2 give 2 with slot 4 still filled.
TEST_F(BuilderTest, StarbaseSlotsFollowTheGameNumbers) {
  struct Case {
    std::vector<int> numbers;
    int count;
  } cases[] = {{{1, 2, 5}, 5}, {{4, 2}, 2}, {{}, 0}, {{200}, 200}};
  for (const Case& c : cases) {
    ClearTables();
    Capture cap;
    // A row numbered zero is skipped, so its (1,1) must not turn up in slot 0.
    std::vector<std::string> rows = {"  0  (1,1)  a line with a zero number"};
    for (int n : c.numbers) rows.push_back(StarbaseRow(n, "(7,7)", "(7,7)"));
    SetStarbaseRows(cap, rows);
    BuildOk(cap);
    EXPECT_EQ(NumStarbases, c.count);
    // Goes over the whole table, slot 0 included, to show that numbers not listed leave their
    // slots at zero.
    for (int i = 0; i <= MaxStarbases; ++i) {
      bool listed = std::find(c.numbers.begin(), c.numbers.end(), i) != c.numbers.end();
      EXPECT_EQ(+Starbases[i].XCord, listed ? 7 : 0) << i;
    }
  }
}

// One row is enough to stop the build, because the limit applies to the number used as the slot
// and not to how many rows there are.
TEST_F(BuilderTest, StarbaseNumberAbove200StopsTheBuild) {
  Capture cap;
  SetStarbaseRows(cap, {StarbaseRow(201, "(7,7)", "(7,7)")});
  EXPECT_EQ(Build(cap), "More starbases in file than maximum allowed.");
}

TEST_F(BuilderTest, NoStarbasesMarker) {
  // With no starbases the input phase writes the marker itself; the game's line goes on.
  Capture cap;
  cap.starbases = {"STARBASE COMMAND [?]: s", "You have no starbases.", "Listing starbasesSTARBASE COMMAND [?]: ",
                   "", "heading", "STARBASE COMMAND [?]: "};
  BuildOk(cap);
  EXPECT_EQ(NumStarbases, 0);
  // The heading is still taken from the list although no starbase row follows it.
  EXPECT_STREQ(StarbaseHeading1, "heading");
}

// A missing destination reads as (0,0) and does not disturb the protection, which goes by the
// starbase's location.
TEST_F(BuilderTest, RowWithoutADestinationReadsZero) {
  Capture cap;
  SetStarbaseRows(cap, {Columns({{0, "  2"}, {5, "(9,2)"}, {57, "Protect"}})});
  BuildOk(cap);
  EXPECT_EQ(+Starbases[2].XCord, 9);
  EXPECT_EQ(+Starbases[2].XDest, 0);
  EXPECT_EQ(+Starbases[2].YDest, 0);
  EXPECT_EQ(+Planets[2].Starbase, 2);
}

TEST_F(BuilderTest, ProtectingStarbasesLinkTheFirstPlanetThere) {
  Capture cap;
  // Inserting ahead of the closing line keeps that line last; "Twin" becomes planet 3 and "Last"
  // planet 4.
  cap.planetList.insert(cap.planetList.end() - 1, PlanetRow(9, 2, "Twin"));  // a second planet at (9,2)
  cap.planetList.insert(cap.planetList.end() - 1, PlanetRow(11, 3, "Last"));
  SetStarbaseRows(cap, {StarbaseRow(4, "(9,2)", "(9,2)", "Protect"), StarbaseRow(6, "(9,2)", "(1,1)", "Protect"),
                        StarbaseRow(7, "(11,3)", "(11,3)", "Protect"), StarbaseRow(8, "(4,5)", "(4,5)", "Protected")});
  BuildOk(cap);
  EXPECT_EQ(+Planets[2].Starbase, 6);  // the later of two rows
  // The search stops at the first planet with the location, so the twin at (9,2) gets no link.
  EXPECT_EQ(+Planets[3].Starbase, 0);
  EXPECT_EQ(+Planets[4].Starbase, 7);  // the last planet of the list
  EXPECT_EQ(+Planets[1].Starbase, 8);  // "Protect" is a prefix at column 57
}

// Unprotected, 70 points at production 10 are cut to 10 - 1 = 9; under a protecting starbase they
// come to 50. An amount below the cap, such as 3, passes unchanged, and production 0 gives -1.
TEST_F(BuilderTest, SpendingLimitsAreCappedByProduction) {
  struct Case {
    int currProd, available;
    bool protectedPlanet;
    int result;
  } cases[] = {{10, 70, true, 50}, {10, 70, false, 9}, {10, 3, true, 3}, {10, 3, false, 3}, {0, 5, false, -1}};
  for (const Case& c : cases) {
    ClearTables();
    Capture cap;
    cap.planetList.erase(cap.planetList.begin() + 9, cap.planetList.end() - 1);
    cap.planetList.insert(cap.planetList.end() - 1,
                          PlanetRow(4, 5, "Terra", " #3 ", 80, 1, 1, c.currProd, 50));
    // The details block gives the points: available + spent.
    cap.details.erase(cap.details.begin() + 9, cap.details.end() - 1);
    auto block = DetailBlock("(4,5)", 0, c.available);
    cap.details.insert(cap.details.end() - 1, block.begin(), block.end());
    // The starbase stands at the planet in both variants; the order alone decides whether it
    // protects.
    SetStarbaseRows(cap, {StarbaseRow(1, "(4,5)", "(4,5)", c.protectedPlanet ? "Protect" : "Halt")});
    BuildOk(cap);
    EXPECT_EQ(+Planets[1].Available, c.result) << c.currProd << " " << c.available << " " << c.protectedPlanet;
  }
}

}  // namespace
