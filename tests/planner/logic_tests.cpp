// The logic behind the planner's screens, without a terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "altkeys.h"
#include "displayparms.h"
#include "errorexit_throws.h"
#include "fleetlisting.h"
#include "helpfile.h"
#include "messagelayout.h"
#include "numbers.h"
#include "planetlisting.h"
#include "portinput.h"
#include "sampleturn.h"
#include "scratch.h"
#include "sorttables.h"
#include "textlistings.h"
#include "zdcomm.h"

using FatalError = zdtest::FatalExit;

namespace {

// Fills the buffer with x first, so any column the print function leaves unwritten shows up as x
// in the comparison. The function has to write its own terminator, because the string is read up
// to the first zero.
std::string Print(PrintFunction fn, int item) {
  char line[maxLineLength + 1];
  std::memset(line, 'x', sizeof line);
  fn(line, item);
  return line;
}

// Copies only the counted entries: the -1 behind the last item stays out, while the 0 that stands
// for a totals line is included.
std::vector<int> Items(const DISPLAYPARMS& list) {
  return std::vector<int>(list.ItemList, list.ItemList + list.NumItems);
}

// Zeroes the whole field before the text goes in, so nothing from an earlier value remains behind
// a shorter one. Text that is too long is cut to size - 1 characters and still terminated.
void SetField(char* field, std::size_t size, const char* text) {
  std::memset(field, 0, size);
  std::snprintf(field, size, "%s", text);
}
// The argument must be the char array itself. For a pointer, sizeof would give the size of the
// pointer and cut the text there.
#define SET(field, text) SetField(field, sizeof field, text)

// The tests write straight into the global planet, fleet and starbase records, so the sample turn
// and the sort tables are filled again before each one.
class Listing : public ::testing::Test {
 protected:
  void SetUp() override {
    FillSampleTurn();
    FillSortTables();
  }
};

// ---- list window ---------------------------------------------------------------------------

TEST(ListWindow, ScrollStrCutsShiftsAndPads) {
  EXPECT_EQ(ScrollStr("abcdefgh", 10, 6), "      ");   // shorter than dx: blanks only
  EXPECT_EQ(ScrollStr("abcdefgh", 0, 5), "abcde");
  // Starting at offset 3 leaves five characters, defgh, and the other five of the ten columns are
  // padded with blanks. Offset 8 on the next line is exactly the end of the text, so only padding
  // remains.
  EXPECT_EQ(ScrollStr("abcdefgh", 3, 10), "defgh     ");
  EXPECT_EQ(ScrollStr("abcdefgh", 8, 3), "   ");
  EXPECT_EQ(ScrollStr("", 0, 4), "    ");
}

TEST(ListWindow, HeightsFollowTheItemsUpTo23Rows) {
  EXPECT_EQ(ListWindowHeight(0), 4);
  EXPECT_EQ(ListWindowHeight(3), 7);
  // The list window needs four rows besides its items: 19 + 4 just reaches the limit of 23, and 30
  // + 4 is cut to it. The report window needs only two, so there 21 lines reach the same limit.
  EXPECT_EQ(ListWindowHeight(19), 23);
  EXPECT_EQ(ListWindowHeight(30), 23);
  EXPECT_EQ(ReportWindowHeight(5), 7);
  EXPECT_EQ(ReportWindowHeight(21), 23);
  EXPECT_EQ(ReportWindowHeight(2000), 23);
}

TEST(ListWindow, RowsPastTheItemsAreBlankAndScrollLimitsAreItemsPlusTwo) {
  DISPLAYPARMS list;
  // The 134 passed to snprintf is 133 characters and the terminator, the widest line a listing
  // prints.
  list.PrintFcn = [](char* line, int item) { std::snprintf(line, 134, "item %d", item); };
  list.Append(7);
  list.Append(3);
  // Append keeps a -1 behind the last item, so after two calls it stands at index 2.
  EXPECT_EQ(list.ItemList[2], -1);
  EXPECT_EQ(ItemLine(list, 0), "item 7");
  EXPECT_EQ(ItemLine(list, 1), "item 3");
  EXPECT_EQ(ItemLine(list, 2), std::string(131, ' '));
  EXPECT_EQ(ItemLine(list, 40), std::string(131, ' '));
  EXPECT_EQ(ScrollRows(list), 4);
  EXPECT_EQ(ScrollColumns, 133);
}

TEST(ListWindow, WindowNumbersShowOnlyOneToNine) {
  EXPECT_FALSE(ShowsWindowNumber(0));
  EXPECT_TRUE(ShowsWindowNumber(1));
  EXPECT_TRUE(ShowsWindowNumber(9));
  EXPECT_FALSE(ShowsWindowNumber(10));
}

// The first two comparators contradict themselves, as they call a greater than b and b greater
// than a. std::sort has undefined behaviour with such a comparator, so SortItems must not hand
// them to it unguarded; for these two the test only asks that the call returns.
TEST(ListWindow, SortSurvivesComparatorsThatNeverSayEqual) {
  std::vector<int> items(500, 0);
  for (int i = 0; i < 500; ++i) items[i] = i % 7;
  SortItems(items.data(), 500, [](const void*, const void*) { return 1; });
  SortItems(items.data(), 500, [](const void*, const void*) { return -1; });
  // The 500 items hold only the values 0 to 6, so equal pairs are common, and for them this
  // comparator answers 1 whichever way round they are passed. The result must still come out in
  // ascending order.
  SortItems(items.data(), 500, [](const void* a, const void* b) {
    return *static_cast<const int*>(a) < *static_cast<const int*>(b) ? -1 : 1;
  });
  for (int i = 1; i < 500; ++i) EXPECT_LE(items[i - 1], items[i]);
}

// ---- planets -------------------------------------------------------------------------------

TEST_F(Listing, PlanetLinesAre133CharactersExactly) {
  // Homeworld: own, starbase, two destroyers ordered.
  const std::string line = Print(PrintPlanet, 1);
  // Owner, name, X,Y, seen, scouted, starbase, armies, batteries, production, points, and
  // the build columns with two destroyers.
  EXPECT_EQ(line,
            std::string("  #3   Homeworld            5,5    3012 Never  Yes      3     1   100   120"
                        "      40     80     70") +
                "        " "   2" + std::string(24, ' '));
  EXPECT_EQ(line.size(), 133u);
  EXPECT_EQ(std::strlen(PlanetHeading1), 133u);
  EXPECT_EQ(std::strlen(PlanetHeading2), 133u);
}

TEST_F(Listing, PlanetStarbaseColumnHasThreeCases) {
  EXPECT_EQ(Print(PrintPlanet, 1).substr(47, 3), "Yes");   // own, with a starbase
  EXPECT_EQ(Print(PrintPlanet, 2).substr(47, 3), " No");   // own, without
  // Planet 3 gets a starbase number and the column still stays blank, so the owner is checked
  // before the starbase: Yes and No appear for own planets only.
  Planets[3].Starbase = 4;
  EXPECT_EQ(Print(PrintPlanet, 3).substr(47, 3), "   ");   // another owner's
}

TEST_F(Listing, PlanetRemainCanBeNegativeAndTotalsLineUp) {
  Planets[2].Builds[BuildBS] = 1;   // 45 points of 35
  EXPECT_EQ(Print(PrintPlanet, 2).substr(93, 4), " -10");
  PLANETSDATA data;
  data.SortOrder = 1;
  // 0 selects all planets, but the typed owner #7 takes precedence, so the list is planet 3 and
  // the totals entry 0.
  data.Planets = 0;
  SET(data.Owner, "#7");
  DISPLAYPARMS list;
  FillPlanetList(data, list);
  EXPECT_EQ(Items(list), (std::vector<int>{3, 0}));
  // Printing item 0 gives the totals line. Its parts add up to the same width as a planet line: 43
  // blanks, 54 characters of totals and 36 blanks make 133.
  EXPECT_EQ(Print(PrintPlanet, 0),
            std::string(43, ' ') + "Totals:      3     1    55    70       0      0      0" +
                std::string(36, ' '));
}

TEST_F(Listing, PlanetOverflowingNumbersNeverPass133Characters) {
  // -32768 is the longest 16-bit number, six characters with its sign, and so wider than several
  // of the columns. The line must be cut at 133 instead of growing with them.
  Planets[1].Armies = -32768;
  Planets[1].GrBats = -32768;
  Planets[1].CurrProd = -32768;
  for (auto& b : Planets[1].Builds) b = -32768;
  // With no zero in the name, the print function has to stop at the size of the field; reading on
  // to a terminator would run into the fields behind it.
  std::memset(Planets[1].Name, 'N', sizeof Planets[1].Name);   // no terminator
  char line[maxLineLength + 8];
  std::memset(line, '#', sizeof line);
  PrintPlanet(line, 1);
  EXPECT_EQ(std::strlen(line), 133u);
  // A length of 133 puts the terminator at index 133, so the # at 134 shows that nothing was
  // written behind it.
  EXPECT_EQ(line[134], '#');
}

// A typed owner overrides the button, whichever one is set; with an empty owner the button
// decides. The last case finds nothing although #3 owns planets, because the trailing blank is
// part of the comparison.
TEST_F(Listing, PlanetSelection) {
  struct Case {
    int planets;
    const char* owner;
    std::size_t count;   // listed planets, without the totals line
  };
  const Case cases[] = {
      {1, "", 32},      // own
      {0, "", 35},      // all
      {2, "", 0},       // the blank third button: nothing
      {0, "#7", 1},     // owner typed with "All"
      {1, "#7", 1},     // owner typed overrides "Own"
      {2, "None", 1},   // and the third button
      {0, "#99", 0},    // nobody
      {0, "#3 ", 0},    // compared as whole strings
  };
  for (const Case& c : cases) {
    PLANETSDATA data;
    data.Planets = c.planets;
    SET(data.Owner, c.owner);
    DISPLAYPARMS list;
    FillPlanetList(data, list);
    // The extra entry is the totals line, which is there even when no planet matches. ASSERT stops
    // the test on a wrong count, before the count is used as an index below.
    ASSERT_EQ(list.NumItems, static_cast<int>(c.count) + 1) << c.planets << " '" << c.owner << "'";
    EXPECT_EQ(list.ItemList[list.NumItems - 1], 0);
    EXPECT_EQ(list.ItemList[list.NumItems], -1);
  }
}

TEST_F(Listing, PlanetNoOneSelectedGivesZeroTotals) {
  // Planets[0] is where the totals are added up. The 999 stands for a leftover from an earlier
  // listing and must be cleared even when no planet is selected.
  Planets[0].CurrProd = 999;
  PLANETSDATA data;
  SET(data.Owner, "#42");
  DISPLAYPARMS list;
  FillPlanetList(data, list);
  EXPECT_EQ(Items(list), std::vector<int>{0});
  EXPECT_EQ(Print(PrintPlanet, 0),
            std::string(43, ' ') + "Totals:      0     0     0     0       0      0      0" +
                std::string(36, ' '));
}

TEST_F(Listing, PlanetSorts) {
  NumPlanets = 5;   // Homeworld #3, Beta #3, alpha #7, Unknown ?, Free None
  // The lower-case name tests the comparison: by character code Homeworld would come before beta,
  // but the expected order has planet 2 ahead of planet 1.
  SET(Planets[2].Name, "beta");
  auto sorted = [](int order) {
    PLANETSDATA data;
    data.Planets = 0;
    data.SortOrder = order;
    DISPLAYPARMS list;
    FillPlanetList(data, list);
    return Items(list);
  };
  // Owner 0 first, 99 last; names without regard to case within an owner.
  EXPECT_EQ(sorted(0), (std::vector<int>{5, 2, 1, 3, 4, 0}));
  EXPECT_EQ(sorted(1), (std::vector<int>{4, 1, 2, 5, 3, 0}));
  EXPECT_EQ(sorted(2), (std::vector<int>{1, 3, 2, 5, 4, 0}));
  EXPECT_EQ(sorted(3), (std::vector<int>{1, 3, 2, 5, 4, 0}));
  // For this order only the first two planets and the closing totals entry are checked; the order
  // of the planets between them is left open.
  const std::vector<int> byAvail = sorted(4);
  EXPECT_EQ(byAvail[0], 1);
  EXPECT_EQ(byAvail[1], 2);
  EXPECT_EQ(byAvail.back(), 0);
}

TEST_F(Listing, PlanetNameSortReturnsTheNameComparison) {
  SET(Planets[1].Name, "Zeta");
  SET(Planets[2].Name, "zETA");
  int a = 1, b = 2;
  EXPECT_EQ(PlanetNameSort(&a, &b), 0);
  SET(Planets[2].Name, "Alpha");
  EXPECT_GT(PlanetNameSort(&a, &b), 0);
  // A later owner outranks the names. Zeta would follow Alpha, yet planet 1 now comes first
  // because planet 2 has owner key 99.
  Planets[2].OwnerSort = 99;
  EXPECT_EQ(PlanetNameSort(&a, &b), -1);
}

TEST_F(Listing, PlanetTotalsAreReplacedByALaterListing) {
  PLANETSDATA own;
  DISPLAYPARMS first;
  FillPlanetList(own, first);
  const std::string ownTotals = Print(PrintPlanet, 0);
  PLANETSDATA other;
  SET(other.Owner, "#7");
  DISPLAYPARMS second;
  FillPlanetList(other, second);
  // The first window prints planet 0 too: it now shows the later totals.
  EXPECT_NE(Print(first.PrintFcn, first.ItemList[first.NumItems - 1]), ownTotals);
  // The totals live in the one shared record, Planets[0], so it now holds the production of planet
  // 3, the only planet of #7.
  EXPECT_EQ(Planets[0].CurrProd, 55);
}

// ---- fleets --------------------------------------------------------------------------------

TEST_F(Listing, FleetLinesAre99CharactersExactly) {
  const std::string heading1 = FleetHeading1, heading2 = FleetHeading2;
  EXPECT_EQ(heading1.size(), 99u);
  EXPECT_EQ(heading2.size(), 99u);
  // Number, X,Y, solar, mission (22), seven unit columns of 5, ETA, speed, ROE, number.
  EXPECT_EQ(Print(PrintFleet, 1), std::string("  1   5,5   No   No standing orders    ") +
                                      std::string(14, ' ') + "2" + std::string(20, ' ') +
                                      "   0      3     5      1 ");
  EXPECT_EQ(Print(PrintFleet, 2), std::string("  2   6,9   Yes  Move to 12,7          ") +
                                      "    3    4" + std::string(25, ' ') +
                                      "   3      3     5      2 ");
  EXPECT_EQ(Print(PrintFleet, 1).size(), 99u);
}

TEST_F(Listing, FleetMissionTexts) {
  char segment[32];
  struct Case {
    int mission, joinTo, x, y;
    const char* text;
  };
  // A join shows the destination of the fleet being joined: fleet 4 has 0,0 here but prints the
  // 12,7 of fleet 2. For number 900 its own 4,4 is printed instead. Seek Home and Guard Starbase
  // leave the coordinates out, and mission 31 has no name, so only a blank and the coordinates
  // remain.
  const Case cases[] = {
      {0, 0, 5, 5, "No standing orders"},  {2, 0, 3, 3, "Seek Home"},
      {1, 0, 12, 7, "Move to 12,7"},       {7, 0, 12, 7, "Invade world  12,7"},
      {4, 3, 6, 9, "Guard Starbase 3"},    {13, 2, 0, 0, "Join 2 in 12,7"},
      {14, 0, 45, 45, "Rendezvous at 45,45"}, {13, 900, 4, 4, "Join 900 in 4,4"},
      {31, 0, 1, 2, " 1,2"},
  };
  for (const Case& c : cases) {
    Fleets[4].Mission = static_cast<int16_t>(c.mission);
    Fleets[4].JoinTo = static_cast<int16_t>(c.joinTo);
    Fleets[4].XDest = static_cast<int16_t>(c.x);
    Fleets[4].YDest = static_cast<int16_t>(c.y);
    BuildMissionText(segment, 4);
    EXPECT_STREQ(segment, c.text);
    EXPECT_LE(std::strlen(segment), 24u);
  }
}

TEST_F(Listing, FleetTransportsShowThisTurnsLoading) {
  Fleets[2].LoadTT = 2;   // 3 full, 4 empty
  const std::string line = Print(PrintFleet, 2);
  // Loading is applied while printing: 3 full + 2 = 5, and 4 empty - 2 = 2. The ten characters are
  // the two five-wide transport columns.
  EXPECT_EQ(line.substr(39, 10), "    5    2");
  EXPECT_EQ(Fleets[2].Units[FullTT], 3);   // the record is not changed
}

TEST_F(Listing, FleetSelectionFilters) {
  struct Case {
    const char* mission;
    const char* x;
    const char* y;
    std::vector<int> fleets;   // by number order
  };
  const Case cases[] = {
      {"", "", "", {1, 2, 4}},
      {"0", "", "", {1}},
      {"ab", "", "", {1}},          // letters read as 0
      {"13", "", "", {4}},
      {"", "12", "7", {2, 4}},      // fleet 4 joins fleet 2 and takes its destination
      {"", "5", "", {}},            // Y empty reads as 0
      {"1", "5", "5", {2}},         // both typed: the destination filter is ignored
  };
  for (const Case& c : cases) {
    // Filling a fleet list writes into the fleet records, since a joining fleet takes over its
    // target's destination. Each case therefore starts from a fresh turn.
    FillSampleTurn();
    FillSortTables();
    // Gives fleet 1 the destination 5,5. A typed X of 5 with an empty Y looks for 5,0 and so finds
    // nothing.
    Fleets[1].YDest = 5;
    FLEETSDATA data;
    SET(data.Mission, c.mission);
    SET(data.XDest, c.x);
    SET(data.YDest, c.y);
    data.SortOrder = 0;
    DISPLAYPARMS list;
    FillFleetList(data, list);
    std::vector<int> expected = c.fleets;
    expected.push_back(0);
    EXPECT_EQ(Items(list), expected) << c.mission << "/" << c.x << "/" << c.y;
  }
  // With its destination now 5,0, fleet 1 matches the same X-only filter, because the empty Y is
  // read as 0.
  Fleets[1].YDest = 0;
  FLEETSDATA xOnly;
  SET(xOnly.XDest, "5");
  DISPLAYPARMS list;
  FillFleetList(xOnly, list);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 0}));
}

TEST_F(Listing, FleetJoinCopiesTheTargetsNewDestination) {
  FLEETSDATA data;
  DISPLAYPARMS list;
  FillFleetList(data, list);
  EXPECT_EQ(Fleets[4].XDest, 12);
  // Fleet 4 joins fleet 2. The destination is copied at every listing, not just the first, so a
  // changed order of fleet 2 reaches fleet 4 the next time the list is filled.
  Fleets[2].XDest = 15;
  Fleets[2].YDest = 2;
  DISPLAYPARMS again;
  FillFleetList(data, again);
  EXPECT_EQ(Fleets[4].XDest, 15);
  EXPECT_EQ(Fleets[4].YDest, 2);
}

TEST_F(Listing, FleetSortsAndTotals) {
  NumFleets = 7;
  auto add = [](int n, int x, int y, int mission, int xd, int yd, int eta) {
    FLEETS& f = Fleets[n];
    // Clears what the sample turn left in the slot, so only the values set below can affect the
    // sorting and the totals.
    f = FLEETS{};
    f.XCord = static_cast<int16_t>(x);
    f.YCord = static_cast<int16_t>(y);
    f.Mission = static_cast<int16_t>(mission);
    f.XDest = static_cast<int16_t>(xd);
    f.YDest = static_cast<int16_t>(yd);
    f.ETA = static_cast<int16_t>(eta);
    f.Units[Scout] = 1;
    f.LoadTT = 1;
  };
  add(1, 4, 4, 3, 2, 2, 1);
  add(2, 1, 9, 1, 2, 2, 1);
  // This slot gets a scout and a loaded transport like the others. It is still skipped because its
  // other fields are zero, which is why the totals below count six and not seven.
  add(3, 0, 0, 0, 0, 0, 0);   // empty slot
  add(4, 4, 1, 1, 2, 2, 1);   // same keys as 2: number decides
  add(5, 2, 2, 1, 1, 8, 4);
  add(6, 9, 9, 1, 2, 1, 9);
  add(7, 3, 3, 0, 3, 3, 0);
  auto sorted = [](int order) {
    FLEETSDATA data;
    data.SortOrder = order;
    DISPLAYPARMS list;
    FillFleetList(data, list);
    return Items(list);
  };
  EXPECT_EQ(sorted(0), (std::vector<int>{1, 2, 4, 5, 6, 7, 0}));
  // Sorted by mission, then destination, then number: fleet 7 has mission 0; fleets 5, 6, 2 and 4
  // share mission 1 with destinations 1,8, 2,1 and twice 2,2; fleet 1 has mission 3.
  EXPECT_EQ(sorted(1), (std::vector<int>{7, 5, 6, 2, 4, 1, 0}));
  const std::vector<int> byLocation = sorted(2);
  // X decides before Y: 1,9 comes ahead of 2,2, and 4,1 ahead of 4,4.
  EXPECT_EQ(byLocation, (std::vector<int>{2, 5, 7, 4, 1, 6, 0}));
  // Fleets 1, 2 and 4 all head for 2,2 and stay in number order, although fleet 1 has a different
  // mission.
  EXPECT_EQ(sorted(3), (std::vector<int>{5, 6, 1, 2, 4, 7, 0}));
  EXPECT_EQ(Fleets[0].Units[Scout], 6);
  EXPECT_EQ(Fleets[0].LoadTT, 6);
  // No fleet owns transports, but six are loaded in total, so the full column shows 0 + 6 and the
  // empty column 0 - 6.
  EXPECT_EQ(Print(PrintFleet, 0),
            std::string(31, ' ') + "Totals:     6   -6" + std::string(15, ' ') + "    6" +
                std::string(5, ' ') + " ");
}

// ---- starbases, empire status, other empires, reports --------------------------------------

TEST_F(Listing, StarbasesSkipEmptySlots) {
  DISPLAYPARMS list;
  FillStarbaseList(list);
  // Slot 2 is empty and left out. Unlike the planet and fleet lists, this one has no totals entry
  // at its end.
  EXPECT_EQ(Items(list), (std::vector<int>{1, 3}));
  EXPECT_EQ(Print(PrintStarbase, 3), "    3    6,9       7,9");
  EXPECT_STREQ(list.Heading2, " ");
  EXPECT_EQ(ListWindowHeight(list.NumItems), 6);
}

TEST_F(Listing, EmpireStatusLines) {
  DISPLAYPARMS list;
  FillStatusList(list);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Print(PrintStatusLine, 3), "  Tax rate: 20%");
  EXPECT_EQ(ListWindowHeight(list.NumItems), 7);
  EXPECT_EQ(list.Heading1[0], 0);
}

TEST_F(Listing, OtherEmpireColumnSorts) {
  NumEmpireLines = 3;
  // Id in columns 24-25, planets owned in 32-34, current production in 52-57.
  auto line = [](const char* name, const char* id, const char* planets, const char* prod) {
    // Each replacement is as long as the text it replaces, so the later columns keep their
    // positions in the 58-character line.
    std::string text(58, ' ');
    text.replace(0, std::strlen(name), name);
    text.replace(24, 2, id);
    text.replace(32, 3, planets);
    text.replace(52, 6, prod);
    return text;
  };
  SET(EmpireLines[1].Line, line("Alpha", " 7", "  9", "  1200").c_str());
  SET(EmpireLines[2].Line, line("Beta", "12", " 12", "   800").c_str());
  SET(EmpireLines[3].Line, line("Gamma", " 3", "100", " 15000").c_str());
  auto sorted = [](int order) {
    EMPIRELINESDATA data;
    data.SortOrder = order;
    DISPLAYPARMS list;
    FillEmpireList(data, list);
    return Items(list);
  };
  EXPECT_EQ(sorted(0), (std::vector<int>{3, 1, 2}));   // " 3" < " 7" < "12" as text
  EXPECT_EQ(sorted(1), (std::vector<int>{3, 2, 1}));   // descending
  // Production is also sorted from high to low: 15000, 1200, 800.
  EXPECT_EQ(sorted(2), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(Print(PrintEmpireLine, 1), FieldText(EmpireLines[1].Line));
}

// Adds a scratch directory for the report file. It is held in an optional so that TearDown can
// close the report file first and only then remove the directory.
class Reports : public Listing {
 protected:
  void SetUp() override {
    Listing::SetUp();
    dir_.emplace();
  }
  void TearDown() override {
    CloseReptFile();
    dir_.reset();
  }
  void WriteReports(const std::string& bytes) { zdtest::WriteFile("REPORT.ZDH", bytes); }
  std::optional<zdtest::ScratchDir> dir_;
};

TEST_F(Reports, EachRowIsReadFromItsRecord) {
  // Every record is 80 bytes without a separator: 10 + 70, 11 + 69, and 6 + 74 with the newline
  // counted in the text.
  std::string bytes = std::string("First line").append(70, ' ');
  bytes += std::string("Second line").append(69, ' ');
  bytes += std::string("short\n").append(74, ' ');
  WriteReports(bytes);
  ASSERT_TRUE(OpenReptFile());
  // The rows are asked for out of order, so each read has to go to the row's own position instead
  // of continuing from the last one.
  EXPECT_EQ(Print(PrintReptLine, 2), std::string("Second line").append(69, ' '));
  EXPECT_EQ(Print(PrintReptLine, 1), std::string("First line").append(70, ' '));
  // The text ends at the newline; the blanks that fill up the record are not printed.
  EXPECT_EQ(Print(PrintReptLine, 3), "short");
  // Past the end of a short file: blank.
  EXPECT_EQ(Print(PrintReptLine, 9), "");
  // Row 1 must still be readable after the attempt past the end, so reaching the end of the file
  // may not block later reads.
  EXPECT_EQ(Print(PrintReptLine, 1).size(), 80u);
}

TEST_F(Reports, TheListingIsClampedTo2000AndTheClampIsSaved) {
  WriteReports("");
  NumReptLines = 2500;
  DISPLAYPARMS list;
  FillReportList(list);
  EXPECT_EQ(list.NumItems, 2000);
  EXPECT_EQ(list.ItemList[1999], 2000);
  EXPECT_EQ(list.ItemList[2000], -1);
  EXPECT_EQ(NumReptLines, 2000);
  EXPECT_EQ(ReportWindowHeight(list.NumItems), 23);
  SaveBase();
  // Clears the count before loading, so the 2000 can only come from the saved base.
  NumReptLines = 0;
  LoadBase();
  EXPECT_EQ(NumReptLines, 2000);
}

TEST_F(Reports, AMissingReportFileDoesNotOpen) { EXPECT_FALSE(OpenReptFile()); }

// ---- numbers, port, message box, help file --------------------------------------------------

TEST(Numbers, TypedNumbersReadAsAtoi) {
  EXPECT_EQ(ReadNumber(""), 0);
  EXPECT_EQ(ReadNumber("ab"), 0);
  EXPECT_EQ(ReadNumber(" \t12x"), 12);
  EXPECT_EQ(ReadNumber("-3"), -3);
  EXPECT_EQ(ReadNumber("+4"), 4);
  EXPECT_EQ(ReadNumber("1 2"), 1);
  // The value is kept in 16 bits, so 65538 - 65536 leaves 2.
  EXPECT_EQ(ReadNumber("65538"), 2);   // 16 bits
}

TEST(ChangePort, OnlyPortsOneToFourAreTaken) {
  struct Case {
    const char* typed;
    int port;
  };
  // 0 means that no port was taken. The text is read as a number first, so 3x counts as 3 and 004
  // as 4, while 5 and -1 are out of range.
  const Case cases[] = {{"0", 0},  {"5", 0}, {"abc", 0}, {"", 0},  {" 2", 2},
                        {"4", 4},  {"1", 1}, {"-1", 0},  {"3x", 3}, {"004", 4}};
  for (const Case& c : cases) EXPECT_EQ(PortFromText(c.typed), c.port) << "'" << c.typed << "'";
}

TEST(MessageBox, WidthFollowsTheText) {
  const MessageLayout twenty = MessageBoxLayout(20);
  // The box is the text plus three columns on either side, 20 + 6 = 26. The right and bottom edges
  // of a TRect lie just outside it, so the text covers columns 3 to 22.
  EXPECT_EQ(twenty.Dialog, TRect(0, 4, 26, 11));
  EXPECT_EQ(twenty.Dialog.Width(), 26);
  EXPECT_EQ(twenty.Text, TRect(3, 2, 23, 3));
  EXPECT_EQ(twenty.Button, TRect(8, 4, 18, 6));   // OK at columns 8 to 17
  // One more character makes the box 27 wide. The ten-column button then has 17 columns around it,
  // and the odd one goes to the right: 8 before it and 9 after.
  EXPECT_EQ(MessageBoxLayout(21).Button, TRect(8, 4, 18, 6));
  EXPECT_EQ(MessageBoxLayout(0).Dialog.Width(), 6);
}

TEST(HelpFileFormat, TopicsByContextWithAFallbackToTopicZero) {
  std::istringstream in(
      "; comment\n"
      ".topic 0 Zephran Dominion Helper\n"
      "General help.\n"
      "\n"
      ".topic 12 List Planets\r\n"
      "Lists planets.\r\n"
      "Second line.\n"
      "\n"
      ".topic x broken\n"
      "ignored\n");
  HelpFile help;
  ASSERT_TRUE(help.Read(in));
  EXPECT_TRUE(help.Has(12));
  EXPECT_EQ(help.Topic(12).Title, "List Planets");
  // The carriage returns and the blank line at the end are dropped. The topic with x for a number
  // ends topic 12 without starting one of its own, so its text does not appear here.
  EXPECT_EQ(help.Topic(12).Text, "Lists planets.\nSecond line.");
  EXPECT_EQ(help.Topic(5).Title, "Zephran Dominion Helper");
  EXPECT_EQ(help.Topic(0).Text, "General help.");
  std::istringstream empty("no topics here\n");
  EXPECT_FALSE(help.Read(empty));
}

TEST(HelpFileFormat, TheInstalledFileHasATopicForEveryHelpContext) {
  HelpFile help;
  ASSERT_TRUE(help.Open(ZDHELP_SOURCE));
  for (int context = 0; context <= 23; ++context) {
    // Has is needed here because Topic falls back to topic 0, which would hide a missing context
    // from the check on the text.
    EXPECT_TRUE(help.Has(context)) << context;
    EXPECT_FALSE(help.Topic(context).Text.empty()) << context;
  }
}

}  // namespace

namespace {

// The high bit is taken off and the rest must be a letter, returned in lower case: 0xE3 is 0x80 +
// 0x63, c, and 0xC7 is 0x80 + 0x47, G, which gives g. The whole key is checked, so 0x1E3 gives 0
// although its low byte is 0xE3.
TEST(AltKeys, TheEighthBitSetOnALetterIsAltAndTheLetter) {
  struct Case {
    std::uint32_t key;
    char letter;
  } cases[] = {
      {0xE3, 'c'}, {0xE1, 'a'}, {0xFA, 'z'},   // Alt+c, the first and the last letter
      {0xC7, 'g'}, {0xC1, 'a'}, {0xDA, 'z'},   // with Shift
      {'c', 0},    {0x1B, 0},    {0xE0, 0},    // the letter itself, ESC, 0x80 | '`'
      {0xFB, 0},   {0xC0, 0},    {0xDB, 0},    // 0x80 | '{', '@', '['
      {0xB1, 0},   {0x80, 0},    {0x7F, 0},    // 0x80 | '1', 0x80 | NUL, DEL
      {0x1E3, 0},  {0x02000143, 0},             // above the eight bits; the library's M-c
  };
  for (const Case& c : cases) EXPECT_EQ(EightBitAltLetter(c.key), c.letter) << std::hex << c.key;
}

}  // namespace
