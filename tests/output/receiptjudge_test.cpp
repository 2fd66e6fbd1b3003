// The receipt's judgement without a game: the orders given, the fleets as the phase found
// them, and the lists as the game shows them afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "receiptjudge.h"

namespace {

FLEETS Fleet(int number, int full, int empty, int destroyers = 1) {
  FLEETS f{};
  f.ZDFleet = static_cast<int16_t>(number);
  f.XCord = f.YCord = 5;
  f.Units[FullTT] = static_cast<int16_t>(full);
  f.Units[EmptyTT] = static_cast<int16_t>(empty);
  f.Units[Destroyer] = static_cast<int16_t>(destroyers);
  return f;
}

GivenOrder Transports(OrderKind kind, int record, int count) {
  GivenOrder o{kind, "Fleet " + std::to_string(record) + ": order " + std::to_string(count)};
  o.record = record;
  o.value = count;
  return o;
}

struct World {
  std::vector<FLEETS> start = std::vector<FLEETS>(FleetSlots);
  std::vector<FLEETS> now = std::vector<FLEETS>(FleetSlots);
  ListedGame game;
  World() {
    game.fleets.assign(FleetSlots, FLEETS{});
    game.starbases.assign(StarbaseSlots, STARBASES{});
  }
  void Had(const FLEETS& f) { start[f.ZDFleet] = now[f.ZDFleet] = f; }
  void Shows(const FLEETS& f) { game.fleets[f.ZDFleet] = f; }
  Judgement Judge(const std::vector<GivenOrder>& given) {
    return JudgeOrders(given, start, now.data(), game);
  }
};

// Loads and unloads are told apart by the transports the game lists: the most of them that
// explain the list were taken, the rest named.
TEST(ReceiptJudge, TransportsByWhatTheListShows) {
  struct Case {
    const char* name;
    FLEETS shown;
    std::vector<std::string> notTaken;
  };
  const Case cases[] = {
      {"both taken", Fleet(1, 4, 2), {}},
      {"the load refused", Fleet(1, 1, 5), {"Not taken: Fleet 1: order 3; the game's list shows 1 full, 5 empty"}},
      {"the unload refused", Fleet(1, 5, 1), {"Not taken: Fleet 1: order 1; the game's list shows 5 full, 1 empty"}},
      {"neither explains it", Fleet(1, 9, 9),
       {"Not taken: Fleet 1: order 3; the game's list shows 9 full, 9 empty",
        "Not taken: Fleet 1: order 1; the game's list shows 9 full, 9 empty"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.Had(Fleet(1, 2, 4));
    w.Shows(c.shown);
    const Judgement j = w.Judge({Transports(OrderKind::Load, 1, 3), Transports(OrderKind::Unload, 1, 1)});
    std::vector<std::string> lines(j.lines.begin(), j.lines.end() - 1);
    EXPECT_EQ(lines, c.notTaken);
    EXPECT_EQ(j.judged, 2);
    EXPECT_EQ(j.taken, 2 - static_cast<int>(c.notTaken.size()));
  }
}

// A detach the game refused leaves its units in the source fleet: the source's load is still
// judged right. A fleet that merged brings its transports into the one it joined.
TEST(ReceiptJudge, DetachesAndMergesMoveTheTransports) {
  World w;
  w.Had(Fleet(1, 1, 1));             // the planner took one full transport off for record 3
  FLEETS made = Fleet(0, 1, 0, 0);
  w.start[3] = made;
  w.now[3] = made;
  w.now[3].ZDFleet = 7;              // the number the game gave the new fleet
  w.Had(Fleet(2, 2, 0, 0));          // merges into fleet 1
  w.Shows(Fleet(1, 2 + 1 + 2, 0));   // the detach refused, the load taken, fleet 2 merged in
  GivenOrder detach{OrderKind::Detach, "Fleet 1: detach"};
  detach.record = 3;
  detach.source = 1;
  detach.fleet = made;
  GivenOrder merge{OrderKind::Mission, "Fleet 2: join fleet 1"};
  merge.record = 2;
  merge.merged = true;
  merge.fleet.Mission = 13;
  merge.fleet.JoinTo = 1;
  const Judgement j = w.Judge({Transports(OrderKind::Load, 1, 1), detach, merge});
  EXPECT_EQ(j.lines, (std::vector<std::string>{
                         "Not taken: Fleet 1: detach; the game's list shows no fleet 7",
                         "2 of 3 orders taken."}));
}

TEST(ReceiptJudge, StarbasesTaxAndBuilds) {
  World w;
  w.game.statusRead = true;
  w.game.taxRate = 20;
  STARBASES& moved = w.game.starbases[1];
  moved.XCord = 4, moved.YCord = 4, moved.XDest = 6, moved.YDest = 4;
  STARBASES& still = w.game.starbases[2];
  still.XCord = 9, still.YCord = 9, still.XDest = 9, still.YDest = 9;
  GivenOrder tax{OrderKind::Tax, "Tax rate: 25 (now 20)"};
  tax.value = 25;
  GivenOrder move{OrderKind::Starbase, "Starbase 1: move to 6,4"};
  move.record = 1;
  move.base.Mission = 1, move.base.XDest = 6, move.base.YDest = 4;
  GivenOrder halt{OrderKind::Starbase, "Starbase 2: halt"};
  halt.record = 2;
  halt.base.Mission = 2;
  GivenOrder gone{OrderKind::Starbase, "Starbase 3: halt"};
  gone.record = 3;
  gone.base.Mission = 2;
  GivenOrder build{OrderKind::Clear, "Praora IV at 10,12: build 3 armies"};
  const Judgement j = w.Judge({tax, move, halt, gone, build});
  EXPECT_EQ(j.lines,
            (std::vector<std::string>{
                "Not taken: Tax rate: 25 (now 20); the game's status report shows tax rate 20",
                "Not taken: Starbase 3: halt; the game's list shows no starbase 3",
                "Build orders of 1 world not checked: the game's lists read back do not show build queues.",
                "2 of 4 orders taken."}));
  EXPECT_EQ(TotalsLine(1, 1), "All 1 order taken.");
}

}  // namespace

namespace {

// The game's words decide where its list cannot tell the order from the state before it: a load
// refused whose fleet already shows the counts meant, an ROE the fleet "lacks the firepower"
// for. Words that say nothing of a refusal leave the list to judge.
TEST(ReceiptJudge, TheGamesWordsWhereTheListCannotTell) {
  struct Case {
    const char* name;
    OrderKind kind;
    const char* answer;
    FLEETS shown;
    std::string notTaken;  // empty: taken
  };
  FLEETS roe7 = Fleet(1, 2, 4);
  roe7.ROE = 7;
  const Case cases[] = {
      {"a load refused, the counts already as meant", OrderKind::Load,
       "Fleet 1 has no empty transports.", Fleet(1, 5, 1),
       "Not taken: Fleet 1: order 3; the game said \"Fleet 1 has no empty transports.\"; its "
       "list shows 5 full, 1 empty"},
      {"a load taken in the game's words", OrderKind::Load, "3 armies board fleet 1 at Orora.",
       Fleet(1, 5, 1), ""},
      {"a load refused and not shown", OrderKind::Load, "Fleet 1 is not at one of your worlds.",
       Fleet(1, 2, 4),
       "Not taken: Fleet 1: order 3; the game said \"Fleet 1 is not at one of your worlds.\"; its "
       "list shows 2 full, 4 empty"},
      {"an ROE the fleet lacks the firepower for", OrderKind::Roe,
       "Fleet 1 lacks the firepower to fight; it always flees.", roe7,
       "Not taken: Fleet 1: order 7; the game said \"Fleet 1 lacks the firepower to fight; it "
       "always flees.\"; its list shows ROE 7"},
      {"an ROE taken", OrderKind::Roe, "ROE set to 7.", roe7, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.Had(Fleet(1, 2, 4));
    w.Shows(c.shown);
    GivenOrder o = Transports(c.kind, 1, c.kind == OrderKind::Roe ? 7 : 3);
    o.answer = c.answer;
    const Judgement j = w.Judge({o});
    EXPECT_EQ(j.lines.front(), c.notTaken.empty() ? std::string("All 1 order taken.") : c.notTaken);
  }
}

// A detach whose new fleet's number the phase could not read: a fleet of the list that no
// record knows, with the units meant, is the new fleet; without one the order is named.
TEST(ReceiptJudge, ADetachWhoseNumberWasNotRead) {
  for (bool listed : {true, false}) {
    SCOPED_TRACE(listed ? "listed" : "not listed");
    World w;
    w.Had(Fleet(1, 0, 0, 2));
    FLEETS made = Fleet(0, 0, 0, 1);
    w.start[3] = w.now[3] = made;  // ZDFleet 0: the number was not read
    w.Shows(Fleet(1, 0, 0, 1));
    if (listed) w.Shows(Fleet(9, 0, 0, 1));
    GivenOrder detach{OrderKind::Detach, "Fleet 1: detach 1 destroyer as a new fleet"};
    detach.record = 3;
    detach.source = 1;
    detach.fleet = made;
    const Judgement j = w.Judge({detach});
    if (listed)
      EXPECT_EQ(j.lines, (std::vector<std::string>{
                             "Fleet 1: detach 1 destroyer as a new fleet: the game made it fleet 9, "
                             "a number the phase could not read; the next input phase brings it "
                             "into the database.",
                             "All 1 order taken."}));
    else
      EXPECT_EQ(j.lines, (std::vector<std::string>{
                             "Not taken: Fleet 1: detach 1 destroyer as a new fleet; the game's "
                             "number for the new fleet could not be read",
                             "0 of 1 order taken."}));
  }
}

}  // namespace
