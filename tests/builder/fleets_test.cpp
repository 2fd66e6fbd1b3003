// The fleet list: three lines per fleet.
#include "builder_support.h"

namespace {

// Keeps the seven lines up to the first entry and closes the list with the prompt that ends it. An
// empty list of entries is allowed and leaves the prompt right after the heading lines.
void SetEntries(Capture& c, const std::vector<std::vector<std::string>>& entries) {
  std::vector<std::string> f(c.fleets.begin(), c.fleets.begin() + 7);
  for (const auto& e : entries) f.insert(f.end(), e.begin(), e.end());
  f.push_back("FLEET COMMAND [?]: ");
  c.fleets = f;
}

TEST_F(BuilderTest, FleetEntryFillsTheRecord) {
  Capture cap;
  SetEntries(cap, {FleetEntry(7, "(12,3)", "DD:2  CA:1  TT:5  AR:3  SC:4", "Move to (8,9)  ETA: 3", true, 5, 9)});
  BuildOk(cap);
  // One entry gives a count of 7, because NumFleets is the highest fleet number and not the number
  // of entries.
  ASSERT_EQ(NumFleets, 7);
  const FLEETS& f = Fleets[7];
  // The unary plus promotes a small integer field to int, so that a failed check prints a number
  // even where the field is a character type.
  EXPECT_EQ(+f.ZDFleet, 7);
  EXPECT_EQ(+f.XCord, 12);
  EXPECT_EQ(+f.YCord, 3);
  EXPECT_EQ(+f.Solar, 1);
  EXPECT_EQ(+f.Speed, 5);
  EXPECT_EQ(+f.ROE, 9);
  EXPECT_EQ(+f.Mission, 1);
  EXPECT_EQ(+f.XDest, 8);
  EXPECT_EQ(+f.YDest, 9);
  EXPECT_EQ(+f.ETA, 3);
  EXPECT_EQ(+f.JoinTo, 0);
  EXPECT_EQ(+f.Status, 0);
  EXPECT_EQ(+f.Created, 0);
  EXPECT_EQ(+f.LoadTT, 0);
  EXPECT_EQ(+f.UnloadTT, 0);
  const int units[MaxUnits] = {3, 2, 2, 1, 0, 4, 0};  // 5 transports, 3 of them with armies
  for (int k = 0; k < MaxUnits; ++k) EXPECT_EQ(+f.Units[k], units[k]) << UnitList[k];
}

// An entry goes to the slot of its own number, whatever the order: after 7, a 3 fills slot 3 and
// leaves the count at 7. The loop also covers slot 0 and the gaps, which must stay zero; the 4
// expected in listed slots is the x of FleetEntry's default "(4,5)".
TEST_F(BuilderTest, FleetSlotsFollowTheGameNumbers) {
  struct Case {
    std::vector<int> numbers;
    int count;
  } cases[] = {{{3, 7}, 7}, {{7, 3}, 7}, {{500}, 500}, {{}, 0}};
  for (const Case& c : cases) {
    ClearTables();
    Capture cap;
    std::vector<std::vector<std::string>> entries;
    for (int n : c.numbers) entries.push_back(FleetEntry(n));
    SetEntries(cap, entries);
    BuildOk(cap);
    EXPECT_EQ(NumFleets, c.count);
    for (int i = 0; i <= MaxFleets; ++i) {
      bool listed = std::find(c.numbers.begin(), c.numbers.end(), i) != c.numbers.end();
      EXPECT_EQ(+Fleets[i].ZDFleet, listed ? i : 0) << i;
      EXPECT_EQ(+Fleets[i].XCord, listed ? 4 : 0) << i;
    }
  }
}

TEST_F(BuilderTest, FleetNumberAbove500StopsTheBuild) {
  Capture cap;
  SetEntries(cap, {FleetEntry(501)});
  EXPECT_EQ(Build(cap), "More fleets in file than maximum allowed.");
}

// Codes may come in any order, while the counts follow the order of UnitList. The TT slot holds
// transports without armies, so TT:2 with AR:1 leaves 1, and TT:1 with AR:3 leaves 1 - 3 = -2,
// which the field must be able to hold. Codes normally stand two blanks apart; the four blanks
// after DD:3 end the list, so CA:4 is not read. An unknown code is passed over together with its
// number.
TEST_F(BuilderTest, UnitsLine) {
  struct Case {
    const char* what;
    std::string units;
    std::vector<int> counts;  // AR, TT, DD, CA, BB, SC, ET
  } cases[] = {
      {"every kind", "AR:1  TT:2  DD:3  CA:4  BB:5  SC:6  ET:7", {1, 1, 3, 4, 5, 6, 7}},
      {"no armies aboard", "TT:5  DD:1", {0, 5, 1, 0, 0, 0, 0}},
      {"more armies than transports", "TT:1  AR:3", {3, -2, 0, 0, 0, 0, 0}},
      {"unknown codes are skipped", "XX:9  DD:12  QQ:1  BB:2", {0, 0, 12, 0, 2, 0, 0}},
      {"two blanks end the list", "DD:3    CA:4", {0, 0, 3, 0, 0, 0, 0}},
      {"nothing listed", "", {0, 0, 0, 0, 0, 0, 0}},
      {"lower-case codes are no codes", "dd:3  CA:1", {0, 0, 0, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    ClearTables();
    Capture cap;
    SetEntries(cap, {FleetEntry(2, "(4,5)", c.units)});
    BuildOk(cap);
    for (int k = 0; k < MaxUnits; ++k) EXPECT_EQ(+Fleets[2].Units[k], c.counts[k]) << c.what << " " << UnitList[k];
  }
}

// A known code is not enough: without a colon in the line no unit is counted, and the fleet is
// still accepted.
TEST_F(BuilderTest, UnitsLineWithoutAColon) {
  Capture cap;
  auto entry = FleetEntry(2, "(4,5)");
  entry[1] = "     DD 5";
  SetEntries(cap, {entry});
  BuildOk(cap);
  for (int k = 0; k < MaxUnits; ++k) EXPECT_EQ(+Fleets[2].Units[k], 0);
}

// An unknown mission gets code 0 and the fleet's own location, here (4,5), as its destination, yet
// its ETA is still read. A known mission without "(" gets destination (0,0) instead. "Scout Star"
// shows that "Scout" alone does not decide the code. Of these cases, only the starbase guard and
// the join fill JoinTo.
TEST_F(BuilderTest, MissionLine) {
  struct Case {
    std::string mission;
    int code, xDest, yDest, eta, joinTo;
  } cases[] = {
      {"No standing orders    ETA: 0", 0, 4, 5, 0, 0},
      {"Move to (8,9)  ETA: 3", 1, 8, 9, 3, 0},
      {"Seek home (1,2)  ETA: 6", 2, 1, 2, 6, 0},
      {"Patrol sector (3,4)  ETA: 2", 3, 3, 4, 2, 0},
      {"Guard Starbase 12 (6,6)  ETA: 2", 4, 6, 6, 2, 12},
      {"Guard/Blockade (7,8)  ETA: 1", 5, 7, 8, 1, 0},
      {"Bombard (2,2)  ETA: 4", 6, 2, 2, 4, 0},
      {"Invade (2,3)  ETA: 4", 7, 2, 3, 4, 0},
      {"Blitz (2,4)  ETA: 4", 8, 2, 4, 4, 0},
      {"View world (2,5)  ETA: 4", 9, 2, 5, 4, 0},
      {"Scout Sector (9,1)  ETA: 5", 10, 9, 1, 5, 0},
      {"Scout System (9,2)  ETA: 5", 11, 9, 2, 5, 0},
      {"Colonize (9,3)  ETA: 5", 12, 9, 3, 5, 0},
      {"Join 45 (3,3)  ETA: 1", 13, 3, 3, 1, 45},
      {"Rendezvous (9,4)  ETA: 5", 14, 9, 4, 5, 0},
      {"SALVAGE (9,5)  ETA: 5", 15, 9, 5, 5, 0},
      {"Retreat to (1,1)  ETA: 2", 0, 4, 5, 2, 0},   // unknown: own location, ETA after column 3
      {"Scout Star (9,9)  ETA: 5", 0, 4, 5, 5, 0},
      {"Move to nowhere", 1, 0, 0, 0, 0},            // no "(": nothing after it found either
  };
  for (const Case& c : cases) {
    ClearTables();
    Capture cap;
    SetEntries(cap, {FleetEntry(2, "(4,5)", "DD:1", c.mission)});
    BuildOk(cap);
    const FLEETS& f = Fleets[2];
    EXPECT_EQ(+f.Mission, c.code) << c.mission;
    EXPECT_EQ(+f.XDest, c.xDest) << c.mission;
    EXPECT_EQ(+f.YDest, c.yDest) << c.mission;
    EXPECT_EQ(+f.ETA, c.eta) << c.mission;
    EXPECT_EQ(+f.JoinTo, c.joinTo) << c.mission;
  }
}

// One blank fewer puts "Move" at column 2, so the line counts as an unknown mission: the (8,9) in
// it is ignored and the fleet's own x of 4 is used.
TEST_F(BuilderTest, MissionTextMustStandAtColumn3) {
  Capture cap;
  auto entry = FleetEntry(2, "(4,5)");
  entry[2] = "  Move to (8,9)  ETA: 3";
  SetEntries(cap, {entry});
  BuildOk(cap);
  EXPECT_EQ(+Fleets[2].Mission, 0);
  EXPECT_EQ(+Fleets[2].XDest, 4);
  EXPECT_EQ(+Fleets[2].ETA, 3);
}

// Coordinates, speed and ROE are searched for behind the ";", so a longer text before "(" does no
// harm, but "Solar" must stand exactly at column 6. Without the ";" the values are all 0, in line
// with the column helpers: a failed search gives column 80, searching on from 80 gives 80 again,
// and NumberAt(80) is 0.
TEST_F(BuilderTest, PositionLine) {
  struct Case {
    std::string line;
    int x, y, solar, speed, roe;
  } cases[] = {
      {"  3;  Solar (4,5)  Speed: 2  Damage: 0  ROE: 7", 4, 5, 1, 2, 7},
      {"  3;  Deep space (14,15)  Speed: 8  Damage: 0  ROE: 10", 14, 15, 0, 8, 10},
      {"  3; Solar (4,5)  Speed: 2", 4, 5, 0, 2, 0},  // "Solar" one column too far left; no ROE
      {"  3   (4,5)  Speed: 2", 0, 0, 0, 0, 0},        // no ";": nothing found behind it
  };
  for (const Case& c : cases) {
    ClearTables();
    Capture cap;
    auto entry = FleetEntry(3);
    entry[0] = c.line;
    SetEntries(cap, {entry});
    BuildOk(cap);
    const FLEETS& f = Fleets[3];
    EXPECT_EQ(+f.XCord, c.x) << c.line;
    EXPECT_EQ(+f.YCord, c.y) << c.line;
    EXPECT_EQ(+f.Solar, c.solar) << c.line;
    EXPECT_EQ(+f.Speed, c.speed) << c.line;
    EXPECT_EQ(+f.ROE, c.roe) << c.line;
  }
}

TEST_F(BuilderTest, EntryLinesAreReadWhateverTheyHold) {
  // The second and third lines of an entry are taken as they come, even when they begin with
  // a number or with "FLEET COMMAND".
  Capture cap;
  auto entry = FleetEntry(2);
  entry[1] = "9 Ships:  DD:1";
  entry[2] = "FLEET COMMAND";
  SetEntries(cap, {entry, FleetEntry(5)});
  BuildOk(cap);
  // A count of 5 shows that the entry after the "FLEET COMMAND" line was still read, and that the
  // 9 opening the units line was not taken for a fleet number.
  EXPECT_EQ(NumFleets, 5);
  EXPECT_EQ(+Fleets[2].Units[Destroyer], 1);
  EXPECT_EQ(+Fleets[9].ZDFleet, 0);
}

}  // namespace
