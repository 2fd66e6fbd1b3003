// The fleet orders editor without a terminal: the rules, the speed, the orders applied, the
// detach into new fleets and the walk, played by a scripted player.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "errorexit_throws.h"
#include "fleetapply.h"
#include "fleetdetach.h"
#include "fleetfields.h"
#include "fleetorders.h"
#include "fleetorderstexts.h"
#include "fleetrules.h"
#include "fleetspeed.h"
#include "fleettraveltime.h"
#include "numbers.h"
#include "plannerstate.h"
#include "sampleturn.h"
#include "scriptedscreens.h"
#include "sorttables.h"
#include "tvcommands.h"
#include "zdcomm.h"

namespace {

using Typed = std::vector<std::pair<int, const char*>>;
using Fields = std::array<std::string, NumFleetFields>;

// Drives the fleet orders editor with scripted dialog answers over the sample fleets and a few
// added ones. Each step may type into the global FleetOrdersData and returns a button. The lower
// tests call the rules, the speed or the travel time directly; those above them repeat
// FleetOrdersBody until a fleet is done, or run FleetOrders with its start dialog, walk and end
// message. OK checks the fields, fills in missing values, writes the fleet's record and may form a
// new fleet at the end of the table. Tables, fields and counters are globals, so table-driven
// tests call SetUp again for each row.
const char NewFleetMessage[] = "Next Fleet Orders will be for the newly created fleet.";

void TypeFields(const Typed& typed) {
  // Only the listed fields are written; the others keep what they hold, so a test that needs empty
  // ones must clear them first.
  for (const auto& [field, text] : typed) Type(FleetOrdersData[field], text);
}

// Copies the texts into strings, so the result stays valid after the editor clears or changes the
// fields.
Fields ShownFields() {
  Fields out;
  for (int k = 0; k < NumFleetFields; ++k) out[k] = FieldText(FleetOrdersData[k]);
  return out;
}

// A step of the scripted player: types into the fields, then presses a button.
ScriptedScreens::Step Press(int command, Typed typed = {}) {
  return [command, typed](int) {
    TypeFields(typed);
    return command;
  };
}

// A step that keeps what the dialog showed before pressing the button.
ScriptedScreens::Step Look(Fields& seen, int command, Typed typed = {}) {
  // The fields are read when the step runs and before it types, so seen holds what the dialog
  // itself offered. It is captured by reference and must outlive the steps.
  return [&seen, command, typed](int) {
    seen = ShownFields();
    TypeFields(typed);
    return command;
  };
}

// Compares every byte of the two records, so a change in a field the test doesn't name is found
// too. It is meant for a record and an earlier copy of it.
bool SameRecord(const FLEETS& a, const FLEETS& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class FleetOrdersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillSampleTurn();
    FillSortTables();
    // The sample's fleets 1, 2 and 4, and three of the test's own.
    // 6: a cruiser and two empty TTs in the solar system at 6,9, moving to 5,5.
    FLEETS& f6 = Add(6, 6, 9, {{Cruiser, 1}, {EmptyTT, 2}});
    f6.Solar = 1;
    f6.Mission = 1;
    f6.XDest = f6.YDest = 5;
    // 7: three scouts at 2,2.  8: an ETAC and a destroyer at 3,3.
    Add(7, 2, 2, {{Scout, 3}});
    Add(8, 3, 3, {{Etac, 1}, {Destroyer, 1}});
    // Add leaves the counters alone. NumFleets equal to OrigNumFleets means that no fleet has been
    // formed in this run; a test lowers OrigNumFleets to 7 to make fleet 8 a new one.
    NumFleets = 8;
    OrigNumFleets = NumFleets;
    // The guard orders of AppliedOrdersMarkWhatWasRevised take this as the fleet's destination.
    Starbases[3].XDest = 7;
    Starbases[3].YDest = 9;
    ClearFleetFields();
    Command = 0;
    ReturnX = ReturnY = ReturnFleet = 0;
  }

  static FLEETS& Add(int n, int x, int y, std::initializer_list<std::pair<UnitKind, int>> units) {
    FLEETS& f = Fleets[n];
    // The slot is wiped first, so nothing of an earlier fleet remains. The new one rests where it
    // is: no mission, not in a solar system, and its destination equal to its location.
    f = FLEETS{};
    f.XCord = static_cast<int16_t>(x);
    f.YCord = static_cast<int16_t>(y);
    f.XDest = f.XCord;
    f.YDest = f.YCord;
    f.ZDFleet = static_cast<int16_t>(n);
    f.Speed = 3;
    f.ROE = 5;
    for (const auto& [kind, count] : units) f.Units[kind] = static_cast<int16_t>(count);
    return f;
  }

  // The fleet's dialog until it is done, as a caller walking a list calls it.
  int Orders(int fleet, int index = 0) {
    ClearFleetFields();
    // The body returns nonzero as long as the same fleet's dialog must come back. It may also
    // change index, which is why the helper hands the final value to the test.
    while (FleetOrdersBody(screens, fleet, index)) {
    }
    return index;
  }

  ScriptedScreens screens;
};

// ---- the rules ------------------------------------------------------------------------------

struct RuleCase {
  const char* what;
  int fleet;
  Typed typed;
  int expected;   // message number, 0: accepted
  // Runs after the fixture is reset and before the fields are typed, for cases that need a changed
  // table.
  std::function<void()> setup = nullptr;
};

TEST_F(FleetOrdersTest, RulesGiveTheMessageOfTheLastFailingRule) {
  // When several rules fail, the message of the one checked last is shown, and that order isn't
  // the order of the numbers: ROE 11 beats a wrong starbase (8, not 13), and a missing combat ship
  // beats an empty sector (2, not 14). Fields 0 to 6 detach units, 7 is the mission, 8 and 9 X and
  // Y, 10 the fleet or starbase, 11 ROE, 12 speed, 13 load and 14 unload.
  const RuleCase cases[] = {
      {"detach more than the fleet has", 1, {{2, "3"}}, 1},
      {"detach all the fleet has", 1, {{2, "2"}}, 0},
      {"guard/blockade without a combat ship", 7, {{7, "5"}, {8, "5"}, {9, "5"}}, 2},
      {"invade, cruiser, no full TT, load empty", 6, {{7, "7"}, {8, "5"}, {9, "5"}}, 3},
      {"invade with 0 typed to load", 6, {{7, "7"}, {8, "5"}, {9, "5"}, {13, "0"}}, 0},
      {"invade with 2 typed to load", 6, {{7, "7"}, {8, "5"}, {9, "5"}, {13, "2"}}, 0},
      {"invade with a load already ordered", 6, {{7, "7"}, {8, "5"}, {9, "5"}}, 0,
       [] { Fleets[6].LoadTT = 1; }},
      {"invade, no combat ship, no full TT", 7, {{7, "7"}, {8, "5"}, {9, "5"}}, 3},
      {"blitz with full TTs", 2, {{7, "8"}, {8, "6"}, {9, "9"}}, 0},
      {"scout sector without a scout", 1, {{7, "10"}}, 4},
      {"scout system with scouts", 7, {{7, "11"}, {8, "9"}, {9, "9"}}, 0},
      {"colonize without an ETAC", 1, {{7, "12"}, {8, "9"}, {9, "9"}}, 5},
      {"join fleet 0", 1, {{7, "13"}, {10, "0"}}, 7},
      {"join, field empty and JoinTo 0", 1, {{7, "13"}}, 7},
      {"join an empty slot", 1, {{7, "13"}, {10, "3"}}, 7},
      // Past the last fleet is also past the fleets loaded: the later rule's message shows.
      {"join past the last fleet", 1, {{7, "13"}, {10, "9"}}, 15},
      {"join a fleet formed in this run", 1, {{7, "13"}, {10, "8"}}, 15,
       [] { OrigNumFleets = 7; }},
      {"join fleet 2", 1, {{7, "13"}, {10, "2"}}, 0},
      {"guard starbase 1", 1, {{7, "4"}, {10, "1"}}, 0},
      {"guard an empty starbase slot", 1, {{7, "4"}, {10, "2"}}, 13},
      {"guard past the last starbase", 1, {{7, "4"}, {10, "4"}}, 13},
      {"guard starbase 0", 1, {{7, "4"}, {10, "0"}}, 13},
      {"guard, field empty and JoinTo 0", 1, {{7, "4"}}, 13},
      {"guard with a wrong starbase and ROE 11", 1, {{7, "4"}, {10, "2"}, {11, "11"}}, 8},
      {"guard starbase -1", 1, {{7, "4"}, {10, "-1"}}, 11},
      {"ROE 11", 1, {{11, "11"}}, 8},
      {"ROE 10", 1, {{11, "10"}}, 0},
      {"load more than the empty TTs", 6, {{13, "3"}}, 9},
      {"unload without full TTs", 6, {{14, "1"}}, 10},
      {"unload all full TTs", 2, {{14, "3"}}, 0},
      {"a negative ROE", 1, {{11, "-1"}}, 11},
      {"a negative detach", 1, {{2, "-1"}}, 11},
      {"X past the galaxy", 2, {{7, "1"}, {8, "19"}}, 6},
      {"Y past the galaxy", 2, {{7, "1"}, {9, "19"}}, 6},
      {"detach from a fleet formed in this run", 8, {{2, "1"}}, 12,
       [] { OrigNumFleets = 7; }},
      {"0 typed to detach from a new fleet", 8, {{2, "0"}}, 0, [] { OrigNumFleets = 7; }},
      {"bombard an empty sector", 1, {{7, "6"}, {8, "10"}, {9, "10"}}, 14},
      {"bombard a planet", 1, {{7, "6"}, {8, "9"}, {9, "9"}}, 0},
      {"detach too many and ROE 11", 1, {{2, "3"}, {11, "11"}}, 8},
      {"empty sector and no combat ship", 7, {{7, "6"}, {8, "10"}, {9, "10"}}, 2},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Needed for each row: the setups change fleets and counters, and the check itself writes into
    // the fields.
    SetUp();
    if (c.setup) c.setup();
    TypeFields(c.typed);
    EXPECT_EQ(CheckFleetOrders(c.fleet), c.expected);
  }
}

TEST_F(FleetOrdersTest, AnXOrYOf0TakesTheOldDestinationOrTheLocation) {
  TypeFields({{7, "1"}, {8, "0"}});
  // The check is called for what it does to the fields, not for its result. X holds "0" and Y is
  // empty, and both count as not given.
  CheckFleetOrders(2);   // moving to 12,7
  EXPECT_EQ(FieldText(FleetOrdersData[XField]), "12");
  EXPECT_EQ(FieldText(FleetOrdersData[YField]), "7");

  SetUp();
  // With no old destination, the empty X takes the fleet's own 6, while the typed Y of 4 stays.
  Fleets[6].XDest = Fleets[6].YDest = 0;
  TypeFields({{7, "3"}, {9, "4"}});
  CheckFleetOrders(6);   // at 6,9 without a destination
  EXPECT_EQ(FieldText(FleetOrdersData[XField]), "6");
  EXPECT_EQ(FieldText(FleetOrdersData[YField]), "4");

  // Missions without a sector leave X and Y alone.
  for (const char* mission : {"0", "2", "13"}) {
    SetUp();
    TypeFields({{7, mission}, {10, "2"}});
    CheckFleetOrders(1);
    EXPECT_EQ(FieldText(FleetOrdersData[XField]), "") << mission;
    EXPECT_EQ(FieldText(FleetOrdersData[YField]), "") << mission;
  }
}

// ---- speed ----------------------------------------------------------------------------------

TEST_F(FleetOrdersTest, SpeedIsLimitedByTheSlowestUnit) {
  struct Case {
    std::initializer_list<std::pair<UnitKind, int>> units;
    const char* mission;
    const char* speed;
    const char* expected;
  };
  // The slowest unit sets the limit: 3 with an ETAC, 4 with a battleship, 5 with a cruiser or TT,
  // 6 with a destroyer. An empty or 0 speed becomes the limit, a higher one is cut to it (ETAC
  // with 6 gives 3), and a lower one stays (2 stays 2).
  const Case cases[] = {
      {{{Etac, 1}, {Destroyer, 1}}, "1", "6", "3"},
      {{{Etac, 1}}, "1", "2", "2"},
      {{{Destroyer, 4}}, "3", "", "6"},
      {{{Destroyer, 1}, {Scout, 1}}, "1", "9", "6"},
      {{{Battleship, 1}, {Destroyer, 1}}, "1", "", "4"},
      {{{FullTT, 1}}, "1", "", "5"},
      {{{EmptyTT, 1}}, "1", "6", "5"},
      {{{Cruiser, 1}}, "1", "0", "5"},
      {{{Destroyer, 1}}, "0", "", ""},    // no mission: the field stays
      {{{Destroyer, 1}}, "0", "9", "9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("mission ") + c.mission + " speed '" + c.speed + "'");
    ClearFleetFields();
    Add(6, 6, 9, c.units);
    TypeFields({{7, c.mission}, {12, c.speed}});
    WorkOutSpeed(6);
    EXPECT_EQ(FieldText(FleetOrdersData[SpeedField]), c.expected);
  }
}

// ---- orders applied -------------------------------------------------------------------------

TEST_F(FleetOrdersTest, OkOnAnUntouchedMoveFleetFillsTheDestinationAndSpeed) {
  screens.steps = {Press(cmOK)};
  // Nothing is typed, but the fleet already has mission 1, so the check fills in its destination
  // and its top speed of 5, and the order counts as a revised mission.
  Orders(2);   // moving to 12,7 from 6,9 in a solar system, with TTs
  const FLEETS& f = Fleets[2];
  EXPECT_EQ(f.Status, RevisedMission);
  EXPECT_EQ(f.XDest, 12);
  EXPECT_EQ(f.YDest, 7);
  EXPECT_EQ(f.Speed, 5);
  // Distance is the steps in X plus the steps in Y, here 6 + 2. Leaving the solar system adds 1,
  // and adding speed - 1 before the division rounds up.
  EXPECT_EQ(f.ETA, 2);   // (6 + 2 + 1 + 5 - 1) / 5
  // Once an order is taken, the fields are emptied for the next fleet.
  EXPECT_EQ(ShownFields(), Fields{});
  EXPECT_EQ(screens.log, std::vector<std::string>{"fleet 2"});
}

TEST_F(FleetOrdersTest, OkOnANoMissionFleetOnlySetsEtaZero) {
  Fleets[1].ETA = 4;
  // Only ETA may differ from the copy, so the comparison also proves that Status isn't marked.
  FLEETS expected = Fleets[1];
  expected.ETA = 0;
  screens.steps = {Press(cmOK)};
  Orders(1);
  EXPECT_TRUE(SameRecord(Fleets[1], expected));
}

TEST_F(FleetOrdersTest, TravelTimeIsRoundedUpWithSolarAndMissionTurns) {
  // Distance 7 from 5,6 to 9,9, in a solar system, bombard at speed 3: (7 + 1 + 1 + 3 - 1) / 3.
  FLEETS& f = Add(6, 5, 6, {{Destroyer, 1}});
  f.Solar = 1;
  screens.steps = {Press(cmOK, {{7, "6"}, {8, "9"}, {9, "9"}, {12, "3"}})};
  Orders(6);
  EXPECT_EQ(f.ETA, 3);
  EXPECT_EQ(f.Mission, 6);
  EXPECT_EQ(f.Speed, 3);

  // Works on a copy, so the fleet in the table keeps its orders.
  FLEETS move = f;
  move.Mission = 1;   // no turn added
  EXPECT_EQ(TravelTime(move), 3);   // (7 + 1 + 3 - 1) / 3
  move.Speed = 0;
  move.ETA = 9;
  EXPECT_EQ(TravelTime(move), 9);   // no speed: the old ETA
  // The speed is still 0 and the old ETA 9, so the 0 expected here shows that mission 2 is decided
  // before the speed is looked at.
  move.Mission = 2;
  EXPECT_EQ(TravelTime(move), 0);
}

TEST_F(FleetOrdersTest, AppliedOrdersMarkWhatWasRevised) {
  struct Case {
    const char* what;
    int fleet;
    Typed typed;
    int status, mission, xDest, yDest, joinTo, roe, speed, eta, load, unload;
  };
  // Status gets the mark of the most far-reaching change: the last row also types a speed and
  // loads, yet only RevisedMission is set. Joining copies the other fleet's destination, guarding
  // the starbase's. A speed typed without a mission is stored as it is and gives ETA 0.
  const Case cases[] = {
      {"ROE only", 1, {{11, "7"}}, RevisedROE, 0, 5, 5, 0, 7, 3, 0, 0, 0},
      {"speed without a mission", 1, {{12, "4"}}, RevisedSpeed, 0, 5, 5, 0, 5, 4, 0, 0, 0},
      // 12,7 from 5,5: (7 + 2 + 6 - 1) / 6
      {"join fleet 2", 1, {{7, "13"}, {10, "2"}}, RevisedMission, 13, 12, 7, 2, 5, 6, 2, 0, 0},
      // Starbase 3's destination 7,9 from 5,5: (2 + 4 + 6 - 1) / 6
      {"guard starbase 3", 1, {{7, "4"}, {10, "3"}}, RevisedMission, 4, 7, 9, 3, 5, 6, 1, 0, 0},
      // 12,7 from 6,9 with the solar turn: (6 + 2 + 1 + 2 - 1) / 2
      {"load, unload and a slower speed", 2, {{12, "2"}, {13, "2"}, {14, "1"}}, RevisedMission,
       1, 12, 7, 0, 5, 2, 5, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    screens.steps = {Press(cmOK, c.typed)};
    Orders(c.fleet);
    const FLEETS& f = Fleets[c.fleet];
    EXPECT_EQ(f.Status, c.status);
    EXPECT_EQ(f.Mission, c.mission);
    EXPECT_EQ(f.XDest, c.xDest);
    EXPECT_EQ(f.YDest, c.yDest);
    EXPECT_EQ(f.JoinTo, c.joinTo);
    EXPECT_EQ(f.ROE, c.roe);
    EXPECT_EQ(f.Speed, c.speed);
    EXPECT_EQ(f.ETA, c.eta);
    EXPECT_EQ(f.LoadTT, c.load);
    EXPECT_EQ(f.UnloadTT, c.unload);
  }
}

TEST_F(FleetOrdersTest, StatusBitsAccumulateOverTheRun) {
  // Two separate orders for the same fleet: the second must add its mark to the first one's, not
  // replace it.
  screens.steps = {Press(cmOK, {{11, "2"}}), Press(cmOK, {{12, "4"}})};
  Orders(1);
  Orders(1);
  EXPECT_EQ(Fleets[1].Status, RevisedROE | RevisedSpeed);
}

TEST_F(FleetOrdersTest, ARefusedOrderShowsItsMessageAndTheFieldsAsTheyNowAre) {
  const FLEETS before = Fleets[2];
  Fields seen;
  screens.steps = {Press(cmOK, {{11, "11"}}), Look(seen, cmCancel)};
  Orders(2);
  EXPECT_EQ(screens.log, (std::vector<std::string>{
                             "fleet 2", "message Fleet 2|ROE must be 0 to 10.", "fleet 2"}));
  // Only the ROE was typed. X, Y and the speed were filled in by the check before it refused the
  // order, and they stay in the fields although the record is unchanged.
  Fields expected{};
  expected[XField] = "12";
  expected[YField] = "7";
  expected[ROEField] = "11";
  expected[SpeedField] = "5";
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(SameRecord(Fleets[2], before));
  EXPECT_EQ(Command, cmCancel);
}

TEST_F(FleetOrdersTest, ClearEmptiesTheFieldsAndViewMapFillsTheChosenOnes) {
  Fields afterClear, afterSector, afterFleet;
  // Each choice is X, Y and a fleet, with 0 for what wasn't picked. A sector goes into X and Y; a
  // fleet goes into the join field and leaves X and Y as they are.
  screens.mapChoices = {{9, 8, 0}, {0, 0, 2}};
  // In this dialog cmNo clears the fields and cmYes opens the map; both bring the dialog back.
  screens.steps = {Press(cmNo, {{7, "1"}, {8, "3"}, {13, "1"}}), Look(afterClear, cmYes),
                   Look(afterSector, cmYes), Look(afterFleet, cmCancel)};
  Orders(6);
  EXPECT_EQ(afterClear, Fields{});
  Fields sector{};
  sector[XField] = "9";
  sector[YField] = "8";
  EXPECT_EQ(afterSector, sector);
  Fields fleet = sector;
  fleet[JoinToField] = "2";
  EXPECT_EQ(afterFleet, fleet);
  EXPECT_EQ(screens.Shown("map"), (std::vector<std::string>{"map 2 6", "map 2 6"}));
}

// ---- detach ---------------------------------------------------------------------------------

class DetachTest : public FleetOrdersTest {
 protected:
  void SetUp() override {
    FleetOrdersTest::SetUp();
    // Speed 4, ROE 7 and the solar system differ from what Add gives by default, so the tests can
    // tell that a new fleet took them over from fleet 5.
    FLEETS& f5 = Add(5, 8, 8, {{Destroyer, 6}});
    f5.Solar = 1;
    f5.Speed = 4;
    f5.ROE = 7;
    // The next fleet formed is number 41. The unused slots between 8 and 41 are empty, and the
    // walk passes over them.
    NumFleets = OrigNumFleets = 40;
  }
};

TEST_F(DetachTest, TwoDetachesFromFleet5FormFleets41And42InOneChain) {
  Fields shownTo41;
  screens.fleetStart = [](FLEETORDERSDIALOGDATA& d) {
    Type(d.Number, "5");
    d.SortOrder = 0;
  };
  // After each detach the new fleet's dialog comes next and then fleet 5's again, so eight steps
  // cover 5, 41, 5, 42, 5, 6, 7 and 8.
  screens.steps = {Press(cmOK, {{2, "2"}}), Look(shownTo41, cmOK), Press(cmOK, {{2, "1"}}),
                   Press(cmOK), Press(cmOK), Press(cmOK), Press(cmOK), Press(cmOK)};
  FleetOrders(screens);
  const std::string created = std::string("message Fleet 5|") + NewFleetMessage;
  // Fleets formed in the walk are not walked again: after fleet 5 come 6, 7 and 8.
  EXPECT_EQ(screens.log,
            (std::vector<std::string>{"start fleet", "missions on", "fleet 5", created, "fleet 41",
                                      "fleet 5", created, "fleet 42", "fleet 5", "fleet 6",
                                      "fleet 7", "fleet 8", "missions off",
                                      "message Fleet Orders|At end of list."}));
  // The 2 typed for fleet 5 must not show in the new fleet's dialog, or OK there would try to
  // detach again.
  EXPECT_EQ(shownTo41, Fields{});
  EXPECT_EQ(NumFleets, 42);

  const FLEETS& f5 = Fleets[5];
  // 6 - 2 - 1 = 3 destroyers stay behind.
  EXPECT_EQ(f5.Units[Destroyer], 3);
  // Created links the fleets formed from fleet 5: 5 to 41, 41 to 42, and 0 ends the chain. The
  // second detach hangs its fleet on the end and leaves fleet 5's link alone.
  EXPECT_EQ(f5.Created, 41);
  const FLEETS& f41 = Fleets[41];
  EXPECT_EQ(f41.Units[Destroyer], 2);
  EXPECT_EQ(f41.Created, 42);
  // Fleets formed in this run have 0 here, while those added by the fixture carry their own
  // number.
  EXPECT_EQ(f41.ZDFleet, 0);
  EXPECT_EQ(f41.Mission, 0);
  EXPECT_EQ(f41.ETA, 0);
  EXPECT_EQ(f41.Status, 0);
  EXPECT_EQ(f41.XCord, 8);
  // The new fleet begins at its parent's location with that location as its destination, so it
  // rests until it gets orders.
  EXPECT_EQ(f41.YCord, 8);
  EXPECT_EQ(f41.XDest, 8);
  EXPECT_EQ(f41.YDest, 8);
  EXPECT_EQ(f41.Solar, 1);
  EXPECT_EQ(f41.Speed, 4);
  EXPECT_EQ(f41.ROE, 7);
  const FLEETS& f42 = Fleets[42];
  EXPECT_EQ(f42.Units[Destroyer], 1);
  EXPECT_EQ(f42.Created, 0);
  EXPECT_EQ(f42.ZDFleet, 0);
}

TEST_F(DetachTest, TheCallersIndexStepsBackToTheSameFleet) {
  screens.steps = {Press(cmOK, {{2, "2"}}), Press(cmOK)};
  // The index goes from 7 to 6, so that a caller that then counts up reaches fleet 5 again. The
  // new fleet's dialog was already handled within this call.
  EXPECT_EQ(Orders(5, 7), 6);
  EXPECT_EQ(screens.log, (std::vector<std::string>{
                             "fleet 5", std::string("message Fleet 5|") + NewFleetMessage,
                             "fleet 41"}));
}

TEST_F(DetachTest, CancellingTheNewFleetsOrdersEndsTheWalkAndKeepsTheFleet) {
  screens.fleetStart = [](FLEETORDERSDIALOGDATA& d) { Type(d.Number, "5"); };
  // The detach is complete before the new fleet's dialog opens, so Cancel there ends the walk but
  // doesn't give the destroyers back.
  screens.steps = {Press(cmOK, {{2, "2"}}), Press(cmCancel)};
  FleetOrders(screens);
  EXPECT_EQ(screens.log.back(), "missions off");
  EXPECT_EQ(NumFleets, 41);
  EXPECT_EQ(Fleets[41].Units[Destroyer], 2);
  EXPECT_EQ(Fleets[41].Mission, 0);
}

TEST_F(DetachTest, NoDetachFromAFleetFormedInThisRun) {
  // Fleet 41 refuses the second detach and its dialog comes back, which the third step cancels.
  screens.steps = {Press(cmOK, {{2, "2"}}), Press(cmOK, {{2, "1"}}), Press(cmCancel)};
  Orders(5);
  EXPECT_EQ(screens.Shown("message Fleet 41"),
            std::vector<std::string>{"message Fleet 41|Can not detach from newly formed fleet."});
  EXPECT_EQ(Fleets[41].Units[Destroyer], 2);
  EXPECT_EQ(NumFleets, 41);
}

TEST_F(DetachTest, ADetachIntoAFullTableIsRefused) {
  // The table's last fleet number is MaxFleets + 1, so no slot is left.
  NumFleets = OrigNumFleets = MaxFleets + 1;
  const FLEETS before = Fleets[5];
  Fields seen;
  screens.steps = {Press(cmOK, {{2, "1"}}), Look(seen, cmCancel)};
  Orders(5);
  const std::string refused = std::string("message Fleet 5|") + NoRoomText;
  EXPECT_EQ(screens.log, (std::vector<std::string>{"fleet 5", refused, "fleet 5"}));
  EXPECT_LT(std::strlen(NoRoomText), 74u);   // the box fits the screen
  // The refused detach stays typed, so the player can take it out and still give the other orders.
  EXPECT_EQ(seen[2], "1");
  EXPECT_TRUE(SameRecord(Fleets[5], before));
  EXPECT_EQ(NumFleets, MaxFleets + 1);

  // An order without a detach is still taken, and no record past the table is touched.
  EXPECT_EQ(DetachRecord(), 0);
  // Nothing is typed to detach, so the full table doesn't matter for this order.
  screens.steps = {Press(cmOK, {{11, "2"}})};
  Orders(5);
  EXPECT_EQ(Fleets[5].ROE, 2);
}

TEST_F(DetachTest, TheLastSlotOfTheTableCanStillBeFormed) {
  NumFleets = OrigNumFleets = MaxFleets;
  // DetachRecord names the slot the next new fleet would get, or 0 when there is none. Asking
  // doesn't use the slot up: the order below still gets it.
  EXPECT_EQ(DetachRecord(), MaxFleets + 1);
  screens.steps = {Press(cmOK, {{2, "1"}}), Press(cmOK)};
  Orders(5);
  EXPECT_EQ(NumFleets, MaxFleets + 1);
  EXPECT_EQ(Fleets[MaxFleets + 1].Units[Destroyer], 1);
  EXPECT_EQ(Fleets[5].Created, MaxFleets + 1);
}

// ---- the walk -------------------------------------------------------------------------------

struct WalkCase {
  const char* what;
  const char* number;
  const char* x;
  const char* y;
  int sortOrder;
  std::vector<std::string> shown;   // the fleet dialogs, in order
};

TEST_F(FleetOrdersTest, TheWalkBeginsWhereAskedAndFollowsTheSortOrder) {
  // A start number or location skips the fleets before it: by number, 3,3 leaves only fleet 8, the
  // last one. X without Y, or the number of an empty slot, matches no fleet, and the walk goes
  // straight to the end message.
  const WalkCase cases[] = {
      {"by mission from the start", "", "", "", 1,
       {"fleet 7", "fleet 8", "fleet 1", "fleet 6", "fleet 2", "fleet 4"}},
      {"begin with fleet 2, by number", "2", "", "", 0,
       {"fleet 2", "fleet 4", "fleet 6", "fleet 7", "fleet 8"}},
      {"begin with 3,3, by number", "", "3", "3", 0, {"fleet 8"}},
      // Fleet 4 joins fleet 2 and is sorted by fleet 2's destination 12,7, before fleet 2
      // whose ETA is higher.
      {"by destination", "", "", "", 3,
       {"fleet 7", "fleet 8", "fleet 1", "fleet 6", "fleet 4", "fleet 2"}},
      {"a location without a fleet", "", "3", "", 0, {}},
      {"a number without a fleet", "3", "", "", 0, {}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // SetUp doesn't touch the scripted player, so its log and steps from the row before have to be
    // dropped here.
    screens = ScriptedScreens{};
    screens.fleetStart = [&c](FLEETORDERSDIALOGDATA& d) {
      Type(d.Number, c.number);
      Type(d.X, c.x);
      Type(d.Y, c.y);
      d.SortOrder = c.sortOrder;
    };
    // One OK for each expected dialog; since the whole log is compared, an extra or missing fleet
    // would fail the row.
    for (std::size_t i = 0; i < c.shown.size(); ++i) screens.steps.push_back(Press(cmOK));
    FleetOrders(screens);
    std::vector<std::string> expected = {"start fleet", "missions on"};
    expected.insert(expected.end(), c.shown.begin(), c.shown.end());
    expected.push_back("missions off");
    expected.push_back("message Fleet Orders|At end of list.");
    EXPECT_EQ(screens.log, expected);
  }
}

TEST_F(FleetOrdersTest, CancelEndsTheWalkWithoutTheEndMessage) {
  // The walk stops at its first fleet, yet "missions off" still follows "missions on"; only the
  // end message is left out.
  screens.steps = {Press(cmCancel)};
  FleetOrders(screens);
  EXPECT_EQ(screens.log,
            (std::vector<std::string>{"start fleet", "missions on", "fleet 7", "missions off"}));
}

TEST_F(FleetOrdersTest, CancelInTheStartDialogShowsNothingElse) {
  // Cancel comes before "missions on", so there is nothing to switch off again.
  screens.startCommand = cmCancel;
  FleetOrders(screens);
  EXPECT_EQ(screens.log, std::vector<std::string>{"start fleet"});
}

// ---- what the dialog shows ------------------------------------------------------------------

TEST_F(FleetOrdersTest, DialogTexts) {
  // Solar decides the wording: fleet 2 is in a solar system, fleet 1 in an open sector.
  EXPECT_EQ(FleetOrdersTitle(2), "Orders for Fleet 2 in Solar System (6,9)");
  EXPECT_EQ(FleetOrdersTitle(1), "Orders for Fleet 1 in Sector (5,5)");
  EXPECT_EQ(FleetMessageHeading(41), "Fleet 41");
  EXPECT_EQ(FleetUnitCounts(2), "  3\n  4\n  0\n  0\n  0\n  0\n  0");
  // From the top: mission 1, destination 12,7, no fleet to join, ROE 5 and speed 3. Each number is
  // set three wide, with no line break after the last.
  EXPECT_EQ(FleetCurrentOrders(2), "  1\n 12\n  7\n  0\n  5\n  3");
  Fleets[2].LoadTT = 2;
  EXPECT_EQ(FleetLoadCounts(2), "  2\n  0");
}

TEST_F(FleetOrdersTest, HiddenRowsFollowTheCurrentMission) {
  for (int m = 0; m < MaxMission; ++m) {
    // The hidden rows depend on the mission stored in the fleet, not on the one typed in the
    // field. Missions 4 and 13 name a starbase or fleet instead of a sector; 0 and 2 hide both
    // rows.
    Fleets[1].Mission = static_cast<int16_t>(m);
    const bool noSector = m == 0 || m == 2 || m == 4 || m == 13;
    EXPECT_EQ(HidesDestination(1), noSector) << m;
    EXPECT_EQ(HidesJoinTo(1), m != 4 && m != 13) << m;
  }
}

TEST_F(FleetOrdersTest, LoadControlsOnlyInASolarSystemWithTransports) {
  EXPECT_TRUE(HasLoadControls(2));    // solar, full and empty TTs
  EXPECT_TRUE(HasLoadControls(6));    // solar, empty TTs only
  // Each of the last two checks breaks one condition: fleet 1 is now in a solar system but has no
  // transports, and fleet 2 has transports but is taken out of its system.
  Fleets[1].Solar = 1;
  EXPECT_FALSE(HasLoadControls(1));   // solar, destroyers only
  Fleets[2].Solar = 0;
  EXPECT_FALSE(HasLoadControls(2));   // transports in open space
}

}  // namespace
