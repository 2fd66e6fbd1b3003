// Starbase orders, the tax rate and the rows of the "Mission Numbers" window, without a
// terminal, played by a scripted player.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "missionnumbers.h"
#include "sampleturn.h"
#include "scriptedscreens.h"
#include "starbaseorders.h"
#include "taxrate.h"
#include "zdcomm.h"

namespace {

// What the player types into the starbase dialog.
struct Order {
  int mission;   // 0 move, 1 halt
  const char* number;
  const char* x;
  const char* y;
};

// Sets all four members, so a STARBASEDATA that was never initialised is complete afterwards.
void TypeOrder(STARBASEDATA& data, const Order& o) {
  data.Mission = o.mission;
  Type(data.Number, o.number);
  Type(data.XCord, o.x);
  Type(data.YCord, o.y);
}

// Joins the four fields with single blanks, so a record with empty texts and mission 0 reads "0"
// and three blanks.
std::string Shows(const STARBASEDATA& d) {
  return std::to_string(d.Mission) + " " + d.Number + " " + d.XCord + " " + d.YCord;
}

// The mission here is the stored one, which is one higher than the dialog's: a move typed as 0 is
// stored as 1, a halt typed as 1 as 2.
struct StarbaseState {
  int mission, x, y;
  bool operator==(const StarbaseState&) const = default;
};
StarbaseState State(int s) {
  return {Starbases[s].Mission, Starbases[s].XDest, Starbases[s].YDest};
}

// Commands and typed orders are separate queues. There must be a command for each dialog shown,
// while orders may run out earlier: the dialog then keeps the record as it was handed over.
class StarbaseOrdersTest : public ::testing::Test {
 protected:
  void SetUp() override { FillSampleTurn(); }   // starbases 1 and 3 of NumStarbases 3, 18 x 18
  // The dialog shows each time with the record as it is, then the player types the next order.
  void Script(std::vector<Order> orders, std::vector<int> commands) {
    // The handler outlives this call and is copied along with the std::function, so the remaining
    // orders are held through a shared pointer and every copy takes from the same list.
    auto typed = std::make_shared<std::vector<Order>>(std::move(orders));
    screens.starbase = [this, typed](STARBASEDATA& data) {
      // Recorded before anything is typed, so shown holds what the editor put into the dialog, not
      // the player's answer.
      shown.push_back(Shows(data));
      if (!typed->empty()) {
        TypeOrder(data, typed->front());
        typed->erase(typed->begin());
      }
    };
    // The starbase dialog passes no useful id to its step, so the argument is ignored.
    for (int command : commands) screens.steps.push_back([command](int) { return command; });
  }
  ScriptedScreens screens;
  std::vector<std::string> shown;
};

TEST_F(StarbaseOrdersTest, ChecksOfTheOrder) {
  // Error 6 stands for the coordinates and 13 for the starbase number. A move has its coordinates
  // checked first, so number 0 with X 0 gives 6; a halt skips them, so 99 and -4 pass and only the
  // number matters.
  struct Case {
    const char* what;
    Order order;
    int error;
  } cases[] = {
      {"move within the galaxy", {0, "3", "18", "1"}, 0},
      {"move to X 0", {0, "3", "0", "5"}, 6},
      {"move to Y past the galaxy", {0, "1", "5", "19"}, 6},
      {"move with empty coordinates", {0, "1", "", ""}, 6},
      {"starbase number 0 with valid coordinates", {0, "0", "5", "5"}, 13},
      {"starbase number past NumStarbases", {0, "4", "5", "5"}, 13},
      {"a slot the starbase list left empty", {0, "2", "5", "5"}, 13},
      {"halt of a slot left empty", {1, "2", "", ""}, 13},
      {"both wrong: the coordinates win", {0, "0", "0", "5"}, 6},
      {"halt with empty coordinates", {1, "3", "", ""}, 0},
      {"halt with coordinates outside", {1, "3", "99", "-4"}, 0},
      {"halt of starbase 0", {1, "", "", ""}, 13},
  };
  for (const Case& c : cases) {
    STARBASEDATA data;
    TypeOrder(data, c.order);
    EXPECT_EQ(CheckStarbaseOrder(data), c.error) << c.what;
  }
}

TEST_F(StarbaseOrdersTest, HaltWithEmptyCoordinatesStoresMissionTwoAndZeros) {
  // A destination is set beforehand, so the zeros expected below prove that the halt cleared it.
  Starbases[3].XDest = 7;
  Starbases[3].YDest = 9;
  Script({{1, "3", "", ""}}, {cmOK});
  StarbaseOrders(screens);
  EXPECT_EQ(State(3), (StarbaseState{2, 0, 0}));
  EXPECT_EQ(screens.log, std::vector<std::string>{"starbase"});
}

TEST_F(StarbaseOrdersTest, AMoveIsStored) {
  // The leading blank in " 12" is part of the test: the field must still read as 12.
  Script({{0, "1", " 12", "4"}}, {cmOK});
  StarbaseOrders(screens);
  EXPECT_EQ(State(1), (StarbaseState{1, 12, 4}));
  EXPECT_EQ(State(3), (StarbaseState{0, 0, 0}));
}

TEST_F(StarbaseOrdersTest, ARefusedOrderShowsTheDialogAgainWithTheTypedValues) {
  struct Case {
    Order order;
    const char* message;
  } cases[] = {
      {{0, "3", "0", "5"}, "message Starbase Orders|X or Y coordinates not valid."},
      {{0, "0", "5", "5"}, "message Starbase Orders|Starbase number not valid."},
      {{0, "0", "0", "5"}, "message Starbase Orders|X or Y coordinates not valid."},
  };
  for (const Case& c : cases) {
    // SetUp runs once per test, not per case, so the tables, the log and shown are renewed here.
    // Script has to follow, because assigning new screens drops the handler it installs.
    FillSampleTurn();
    screens = ScriptedScreens();
    shown.clear();
    // One order for two dialogs: the second types nothing and so shows what the editor kept of the
    // refused order, then cancels.
    Script({c.order}, {cmOK, cmCancel});
    StarbaseOrders(screens);
    EXPECT_EQ(screens.log, (std::vector<std::string>{"starbase", c.message, "starbase"}));
    const std::string typed = std::to_string(c.order.mission) + " " + c.order.number + " " +
                              c.order.x + " " + c.order.y;
    EXPECT_EQ(shown, (std::vector<std::string>{"0   ", typed}));
    EXPECT_EQ(State(3), (StarbaseState{0, 0, 0}));   // cancel stores nothing
  }
}

TEST_F(StarbaseOrdersTest, TheDialogRepeatsUntilAnOrderIsTaken) {
  Script({{0, "3", "0", "5"}, {0, "3", "2", "5"}}, {cmOK, cmOK});
  StarbaseOrders(screens);
  EXPECT_EQ(State(3), (StarbaseState{1, 2, 5}));
  // The log also holds the refusal, but that line begins with "message", so only the two dialogs
  // are counted.
  EXPECT_EQ(screens.Shown("starbase").size(), 2u);
}

TEST_F(StarbaseOrdersTest, ViewMapFillsTheCoordinatesItHandsBack) {
  screens.mapChoices.push_back({7, 8, 0});
  screens.mapChoices.push_back({0, 0, 0});   // nothing chosen: the fields stay
  // The order is typed once, into the first dialog. The first map call replaces 1,1 by 7,8, the
  // second hands back 0,0 and changes nothing, and OK then stores 7,8.
  Script({{0, "3", "1", "1"}}, {cmYes, cmYes, cmOK});
  StarbaseOrders(screens);
  // The 3 in "map 4 3" is the starbase number the player typed, handed on to the map.
  EXPECT_EQ(screens.log, (std::vector<std::string>{"starbase", "map 4 3", "starbase", "map 4 3",
                                                   "starbase"}));
  EXPECT_EQ(shown, (std::vector<std::string>{"0   ", "0 3 7 8", "0 3 7 8"}));
  EXPECT_EQ(State(3), (StarbaseState{1, 7, 8}));
}

TEST_F(StarbaseOrdersTest, WithNoStarbasesNothingIsShown) {
  NumStarbases = 0;
  StarbaseOrders(screens);   // a script without steps: any dialog would throw
  EXPECT_EQ(screens.log, std::vector<std::string>{});
}

TEST_F(StarbaseOrdersTest, CancelLeavesTheStarbaseAsItWas) {
  Starbases[1].Mission = 1;
  Starbases[1].XDest = 3;
  Starbases[1].YDest = 4;
  // A halt is typed because storing it would give 2, 0, 0; the unchanged 1, 3, 4 shows that cancel
  // discarded it.
  Script({{1, "1", "", ""}}, {cmCancel});
  StarbaseOrders(screens);
  EXPECT_EQ(State(1), (StarbaseState{1, 3, 4}));
}

// ---- tax rate -----------------------------------------------------------------------------

TEST(ChangeRateTest, RatesFromZeroToOneHundredAreTaken) {
  // The text is read up to the first character that is no digit, so "35x" gives 35, while "" and
  // "abc" give 0, which is a valid rate. A refused rate leaves the 20 of the sample turn.
  struct Case {
    const char* typed;
    int rate;          // NewRate afterwards
    bool refused;
  } cases[] = {
      {"100", 100, false}, {"101", 20, true}, {"-1", 20, true}, {"", 0, false},
      {"0", 0, false},     {" 7", 7, false},  {"abc", 0, false}, {"35x", 35, false},
  };
  for (const Case& c : cases) {
    FillSampleTurn();   // TaxRate = NewRate = 20
    ScriptedScreens screens;
    std::string start;
    screens.rate = [&](char* buffer, std::size_t size) {
      // Copied before the buffer is overwritten, to check that the dialog opens with the current
      // NewRate.
      start = buffer;
      std::memset(buffer, 0, size);
      std::snprintf(buffer, size, "%s", c.typed);
    };
    ChangeRate(screens);
    EXPECT_EQ(start, "20") << c.typed;
    EXPECT_EQ(NewRate, c.rate) << c.typed;
    // The dialog changes NewRate only; TaxRate must stay as it was.
    EXPECT_EQ(TaxRate, 20) << c.typed;
    const std::vector<std::string> want =
        c.refused ? std::vector<std::string>{"rate", "message Change Rate|Invalid Tax Rate."}
                  : std::vector<std::string>{"rate"};
    EXPECT_EQ(screens.log, want) << c.typed;
  }
}

TEST(ChangeRateTest, CancelKeepsTheRate) {
  FillSampleTurn();
  // Differs from TaxRate, which is 20, so a cancel that fell back to the old rate would be
  // noticed.
  NewRate = 45;
  ScriptedScreens screens;
  screens.startCommand = cmCancel;
  ChangeRate(screens);
  EXPECT_EQ(NewRate, 45);
  EXPECT_EQ(screens.log, std::vector<std::string>{"rate"});
}

TEST(ChangeRateTest, TheBufferHoldsThreeCharactersOfTheRate) {
  FillSampleTurn();
  NewRate = 1000;   // a rate no dialog would take; only what the field holds is shown
  ScriptedScreens screens;
  std::string start;
  screens.rate = [&](char* buffer, std::size_t size) {
    start = buffer;
    EXPECT_EQ(size, RateBufferSize);
  };
  ChangeRate(screens);
  EXPECT_EQ(start, "100");
  // Nothing was typed, yet OK reads the shortened text back, so 1000 becomes 100.
  EXPECT_EQ(NewRate, 100);
}

// ---- mission numbers ----------------------------------------------------------------------

TEST(MissionNumbersTest, FourRowsOfFourColumns) {
  // Missions run down the columns: row r holds r, r + 4, r + 8 and r + 12. In the third column 10
  // and 11 start one place further left than 8 and 9, so that the units line up.
  const std::vector<std::string> rows = {
      "0 None           4 Guard Starbase  8 Blitz World   12 Colonize     ",
      "1 Move Fleet     5 Guard World     9 View World    13 Join Fleet   ",
      "2 Seek Home      6 Bombard World  10 Scout Sector  14 Rendezous    ",
      "3 Patrol Sector  7 Invade World   11 Scout System  15 Salvage Fleet",
  };
  for (int row = 0; row < MissionNumberRows; ++row) {
    EXPECT_EQ(MissionNumbersRow(row), rows[row]) << row;
    EXPECT_EQ(MissionNumbersRow(row).size(), 67u);   // the width of the window's text rows
  }
  EXPECT_EQ(MissionNumbersRow(0).rfind("0 None", 0), 0u);
  // The last column starts at 51, and its longest entry has 16 characters, which makes the width
  // of 67.
  EXPECT_EQ(MissionNumbersRow(3).substr(51), "15 Salvage Fleet");
  // A row outside 0 to 3 gives an empty text.
  EXPECT_EQ(MissionNumbersRow(4), "");
  EXPECT_EQ(MissionNumbersRow(-1), "");
}

}  // namespace
