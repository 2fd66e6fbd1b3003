// The keystrokes of each order and what the game's taking an order does to the records.
#include <gtest/gtest.h>

#include <string>

#include "errorexit_throws.h"
#include "orderkeys.h"


namespace {

// Fills the shared global tables Planets, Fleets and Starbases by hand and compares the key
// strings built from them with exact literals. Since the records are globals, the fixture empties
// them before each test, and tests that loop over cases empty them again as needed. The load,
// unload and detach tests build the keys first and change the records afterwards, because the keys
// are read from the very fields that the change resets.
struct Tables : ::testing::Test {
  void SetUp() override { ClearTables(); }
};

// n is the record's index, while zd is the number the game knows the fleet by and the one that
// gets typed. A short unit list leaves the later kinds as they were, so it relies on cleared
// tables. The returned reference lets a caller set Created in the same statement.
FLEETS& Fleet(int n, int zd, std::initializer_list<int> units = {}) {
  FLEETS& f = Fleets[n];
  f.ZDFleet = static_cast<int16_t>(zd);
  int u = 0;
  for (int count : units) f.Units[u++] = static_cast<int16_t>(count);
  return f;
}

using TaxAndBuilds = Tables;

TEST_F(TaxAndBuilds, TaxRate) { EXPECT_EQ(TaxKeys(25), "p;t;25;q\r"); }

TEST_F(TaxAndBuilds, QueueListsEachKindByTheGamesMenuNumber) {
  PLANETS& p = Planets[1];
  EXPECT_FALSE(HasBuilds(p));
  // An empty queue still gives keys that open and close the menu, so HasBuilds is what tells that
  // there is nothing to build.
  EXPECT_EQ(BuildQueueKeys(p), "s;\r;0\r;q\r");
  p.Builds[BuildArmy] = 3;
  p.Builds[BuildSB] = 1;
  EXPECT_TRUE(HasBuilds(p));
  EXPECT_EQ(BuildQueueKeys(p), "s;9;3;7;1;\r;0\r;q\r");
  // A different count for each kind ties every pair to its kind: index 0 has count 1 and gives
  // "9;1;", index 1 has count 2 and gives "5;2;".
  for (int k = 0; k < MaxBuilds; ++k) p.Builds[k] = static_cast<int16_t>(k + 1);
  EXPECT_EQ(BuildQueueKeys(p), "s;9;1;5;2;1;3;2;4;3;5;4;6;6;7;10;8;7;9;\r;0\r;q\r");
  p.XCord = 12;
  p.YCord = 3;
  EXPECT_EQ(CoordinateKeys(p), "12;3;");
}

using Transports = Tables;

TEST_F(Transports, LoadMovesEmptyToFull) {
  FLEETS& f = Fleet(3, 7, {5, 3});
  f.LoadTT = 2;
  EXPECT_EQ(LoadKeys(f), "l;7;2;\r;\r");
  ApplyLoad(f);
  // The unary plus makes an int, so the macro binds to a temporary and not to the record's field.
  EXPECT_EQ(+f.Units[FullTT], 7);
  EXPECT_EQ(+f.Units[EmptyTT], 1);
  EXPECT_EQ(+f.LoadTT, 0);
}

TEST_F(Transports, UnloadMovesFullToEmpty) {
  FLEETS& f = Fleet(3, 12, {5, 3});
  f.UnloadTT = 4;
  EXPECT_EQ(UnloadKeys(f), "u;12;4;\r;\r");
  ApplyUnload(f);
  EXPECT_EQ(+f.Units[FullTT], 1);
  EXPECT_EQ(+f.Units[EmptyTT], 7);
  EXPECT_EQ(+f.UnloadTT, 0);
}

using Detach = Tables;

TEST_F(Detach, AnswersOnlyForTheKindsTheFleetHolds) {
  // Units: FTT, ETT, DD, CA, BS, SC, ET. Asked in the order BS, CA, DD, FTT, ETT, ET, SC.
  struct Case {
    // source is what stays behind, so a kind counts as held when source plus detached is above
    // zero. In the second case no destroyers stay but two leave, so the destroyer question is
    // still answered with 2, and the scouts with 0.
    std::initializer_list<int> source, detached;
    const char* keys;
  } cases[] = {
      {{0, 0, 3, 0, 0, 2, 0}, {0, 0, 2, 0, 0, 0, 0}, "d;5;2;0;"},       // destroyers of DD+SC
      {{0, 0, 0, 0, 0, 2, 0}, {0, 0, 2, 0, 0, 0, 0}, "d;5;2;0;"},       // all destroyers go
      {{1, 2, 3, 4, 5, 6, 7}, {1, 1, 1, 1, 1, 1, 1}, "d;5;1;1;1;1;1;1;1;"},
      {{0, 0, 0, 0, 4, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, "d;5;0;"},          // an empty detach
      {{0, 0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 1, 0, 1}, "d;5;1;2;1;"},      // the whole fleet
  };
  for (const Case& c : cases) {
    ClearTables();
    Fleet(1, 5, c.source).Created = 4;
    Fleet(4, 0, c.detached);
    EXPECT_EQ(DetachKeys(1, 4), c.keys);
  }
}

TEST_F(Detach, LaterFleetsOfTheChainAreStillInTheFleet) {
  Fleet(2, 9, {0, 0, 1}).Created = 6;  // one destroyer stays
  Fleet(6, 0, {0, 0, 1}).Created = 7;  // takes a destroyer
  Fleet(7, 0, {0, 0, 0, 0, 2});        // takes two battleships
  EXPECT_EQ(FirstDetached(2), 6);
  // Battleships are asked about although records 2 and 6 have none: the two in record 7 have not
  // left yet, hence the 0 before the 1.
  EXPECT_EQ(DetachKeys(2, 6), "d;9;0;1;");
  // Unlinking hands record 6's successor to record 2, and its destroyer no longer counts towards
  // the next detach.
  UnlinkDetached(2, 6);
  EXPECT_EQ(+Fleets[2].Created, 7);
  EXPECT_EQ(+Fleets[6].Created, 0);
  EXPECT_EQ(DetachKeys(2, 7), "d;9;2;0;");
  UnlinkDetached(2, 7);
  EXPECT_EQ(FirstDetached(2), 0);
}

TEST_F(Detach, ABrokenChainEnds) {
  Fleet(1, 3, {0, 0, 1}).Created = 2;
  Fleet(2, 0, {0, 0, 0, 0, 0, 1}).Created = 3;
  Fleet(3, 0).Created = 2;  // a loop back
  // The links run 1, 2, 3 and back to 2, so this returns only if the walk stops at the repeat.
  EXPECT_EQ(DetachKeys(1, 2), "d;3;0;1;");
  Fleets[1].Created = 9999;  // names no record
  EXPECT_EQ(FirstDetached(1), 0);
  Fleets[1].Created = -4;
  EXPECT_EQ(FirstDetached(1), 0);
}

using Missions = Tables;

TEST_F(Missions, KeysAndSummaryTextByMission) {
  struct Case {
    int mission, join;
    const char* keys;
    const char* text;
  } cases[] = {
      {0, 0, "o;7;0;\r", "No standing"},
      {1, 0, "o;7;1;12;9;Y \r", "(12,9)"},
      {2, 0, "o;7;2;\r", "Seek"},
      {3, 0, "o;7;3;12;9;\r", "(12,9)"},
      {4, 3, "o;7;4;3;\r", "Starbase 3"},
      {6, 0, "o;7;6;12;9;\r", "(12,9)"},
      {13, 4, "o;7;13;4;\r", "Join 4"},
      {14, 0, "o;7;14;12;9;\r", "(12,9)"},
      {15, 0, "o;7;15;12;9;\r", "(12,9)"},
  };
  for (const Case& c : cases) {
    ClearTables();
    // Record 2 carries game number 7, so the keys show which of the two is typed.
    FLEETS& f = Fleet(2, 7);
    f.Mission = static_cast<int16_t>(c.mission);
    f.JoinTo = static_cast<int16_t>(c.join);
    f.XDest = 12;
    f.YDest = 9;
    f.XCord = 5;
    f.YCord = 5;
    Fleet(4, 4).XCord = 6;  // the fleet to join is elsewhere
    MissionOrder order = MissionKeys(2);
    EXPECT_EQ(order.keys, c.keys) << c.mission;
    EXPECT_EQ(order.text, c.text) << c.mission;
    EXPECT_FALSE(order.merged) << c.mission;
  }
}

TEST_F(Missions, AJoinInTheSamePlaceMergesAtOnce) {
  struct Case {
    int x, y, solar;
    // A merge needs x, y and solar all equal; each false case breaks just one of them.
    bool merged;
  } cases[] = {{5, 6, 1, true}, {5, 6, 0, false}, {5, 7, 1, false}, {4, 6, 1, false}};
  for (const Case& c : cases) {
    ClearTables();
    FLEETS& f = Fleet(2, 7);
    f.Mission = 13;
    f.JoinTo = 4;
    f.XCord = 5;
    f.YCord = 6;
    f.Solar = 1;
    FLEETS& target = Fleet(4, 4);
    target.XCord = static_cast<int16_t>(c.x);
    target.YCord = static_cast<int16_t>(c.y);
    target.Solar = static_cast<int16_t>(c.solar);
    MissionOrder order = MissionKeys(2);
    EXPECT_EQ(order.merged, c.merged);
    EXPECT_EQ(order.keys, c.merged ? "o;7;13;4;\r Y\r \r" : "o;7;13;4;\r");
  }
  Fleets[2].JoinTo = 30000;  // names no record: typed all the same
  EXPECT_EQ(MissionKeys(2).keys, "o;7;13;30000;\r");
  EXPECT_FALSE(MissionKeys(2).merged);
}

using RoeAndSpeed = Tables;

TEST_F(RoeAndSpeed, Commands) {
  FLEETS& f = Fleet(1, 12);
  // Both commands end after the fleet number; the new value is not in them.
  EXPECT_EQ(RoeKeys(f), "c;r;12\r");
  EXPECT_EQ(SpeedKeys(f), "c;s;12\r");
}

TEST_F(RoeAndSpeed, SpeedIsAtLeastOneAndAtMostTheGamesMaximum) {
  struct Case {
    int speed;
    bool read;
    int max;
    // A speed of 0 is raised to 1 in the record too, but 9 capped to 6 stays 9 there, and -3 is
    // sent as 1 yet kept. With read false, max is ignored: 5 goes out despite a max of 2.
    int sent, kept;
  } cases[] = {
      {0, true, 6, 1, 1},  {9, true, 6, 6, 9},  {4, true, 6, 4, 4}, {6, true, 6, 6, 6},
      {0, false, 6, 1, 1}, {5, false, 2, 5, 5}, {-3, false, 0, 1, -3},
  };
  for (const Case& c : cases) {
    FLEETS f{};
    f.Speed = static_cast<int16_t>(c.speed);
    EXPECT_EQ(SpeedSent(f, c.read, c.max), c.sent) << c.speed << " " << c.read;
    EXPECT_EQ(+f.Speed, c.kept);
  }
}

using StarbaseMoves = Tables;

TEST_F(StarbaseMoves, MoveHaltOrNothing) {
  Starbases[2].XDest = 10;
  Starbases[2].YDest = 11;
  Starbases[2].Mission = 1;
  EXPECT_EQ(StarbaseKeys(2), "f;s;m;2;10;11;y;y;q;q\r");
  // The destination is still set, so this also shows that a halt leaves the coordinates out.
  Starbases[2].Mission = 2;
  EXPECT_EQ(StarbaseKeys(2), "f;s;m;2;y;q;q\r");
  Starbases[2].Mission = 0;
  EXPECT_EQ(StarbaseKeys(2), "");
  Starbases[2].Mission = 3;
  EXPECT_EQ(StarbaseKeys(2), "");
}

}  // namespace
