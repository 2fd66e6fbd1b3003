// The promise of the output phase: a run that the line cuts short after any order, ended by
// the player after his ESC recovery, and then a second run to the end, leave the game as one
// uninterrupted run does: no load, unload or detach given twice, none lost.
//
// Two turns: one with every kind of order, and one where fleets guard starbases, a guarded
// starbase moves and a fleet joins a guard. ZDH_OUTPUT_RERUN_K picks the orders after which the line drops: "all", or
// numbers separated by commas. Without it a representative few of the long turn run, and every
// one of the short turn (scripts/rerun-output runs them all).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "errorexit_throws.h"
#include "everykind.h"
#include "turn.h"


namespace {

using zdtest::OutputRun;
using zdtest::SimGame;

// The game's state without its order log and count, which a rerun lengthens by the orders that
// may be given twice.
std::string Outcome() {
  std::istringstream in(SimGame::Shell(SimGame::Bin("zdsim") + " dump game.zds"));
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("order ", 0) == 0) continue;
    std::size_t at = line.find(" orders=");
    if (line.rfind("game ", 0) == 0 && at != std::string::npos) line.erase(at);
    out += line + "\n";
  }
  return out;
}

// The orders that must not be given twice, as the game logged them.
std::vector<std::string> OnceOnly(const SimGame& game) {
  std::vector<std::string> out;
  for (const zdtest::DumpRecord& r : game.Dump("order")) {
    std::string t = r.Str("text");
    std::string what = t.substr(t.find(' ') + 1);
    if (what.rfind("load ", 0) == 0 || what.rfind("unload ", 0) == 0 || what.rfind("detach ", 0) == 0)
      out.push_back(what);
  }
  return out;
}

// A turn the driver is to type, written as the game's state and as the planner's database.
struct TurnToType {
  const char* id;    // the test's name
  const char* name;
  void (*prepare)();
  int orders;                  // the orders the game takes in one run
  std::vector<int> fewDrops;   // the drop points without ZDH_OUTPUT_RERUN_K (empty: all)
};

// Named by its words in the test's listing.
void PrintTo(const TurnToType& turn, std::ostream* os) { *os << turn.name; }

void EveryKindTurn() {
  zdtest::EveryKindTables(/*detachedRoe=*/false);
  SaveBase();
}

// Fleets that guard starbases, one of which is ordered to move, and a fleet that joins one of
// the guards: the fleet orders go in the order of their numbers and before the starbase orders,
// so a rerun gives the join and the guard orders again after the game took the guard's order
// and the move.
void GuardsJoinAndMoveTurn() {
  zdtest::WriteConfig();
  zdtest::Turn turn;
  turn.planets = {{10, 12, "Praora IV"}, {5, 6, "Orora"}};
  turn.fleets = {
      {3, 10, 12, 1, {0, 0, 2, 0, 0, 0, 0}, 6, 5},
      {4, 8, 8, 0, {0, 0, 0, 2, 0, 0, 0}, 6, 5},
      {12, 5, 6, 1, {0, 0, 1, 1, 0, 0, 0}, 6, 4},
  };
  turn.starbases = {{1, 5, 6}, {2, 10, 12}, {3, 11, 14}};
  turn.WriteState();
  turn.ToTables();
  Fleets[3].Status = RevisedMission;  // guards starbase 2, which stays
  Fleets[3].Mission = 4;
  Fleets[3].JoinTo = 2;
  Fleets[3].XDest = 10;
  Fleets[3].YDest = 12;
  Fleets[4].Status = RevisedMission;  // joins fleet 12, wherever that goes
  Fleets[4].Mission = 13;
  Fleets[4].JoinTo = 12;
  Fleets[4].XDest = 3;
  Fleets[4].YDest = 7;
  Starbases[3].Mission = 1;  // starbase 3 moves to 3,7, and fleet 12 guards it
  Starbases[3].XDest = 3;
  Starbases[3].YDest = 7;
  Fleets[12].Status = RevisedMission;
  Fleets[12].Mission = 4;
  Fleets[12].JoinTo = 3;
  Fleets[12].XDest = 3;
  Fleets[12].YDest = 7;
  SaveBase();
}

const TurnToType kTurns[] = {
    // A build item, the load, the first and the second detach, the merge.
    {"EveryKindOfOrder", "every kind of order", EveryKindTurn, 19, {4, 7, 11, 12, 17}},
    // Each mission is followed by the fleet's speed.
    {"GuardsAJoinAndAStarbaseMove", "guards, a join and a starbase move", GuardsJoinAndMoveTurn, 7, {}},
};

struct Reference {
  std::string outcome;
  std::vector<std::string> onceOnly;
  int orders = 0;
};

Reference Uninterrupted(const TurnToType& turn) {
  Reference r;
  zdtest::ScratchDir dir;
  SimGame game;
  turn.prepare();
  OutputRun run = zdtest::RunOutput(game);
  EXPECT_EQ(run.status, 0) << run.screen;
  r.outcome = Outcome();
  r.onceOnly = OnceOnly(game);
  r.orders = game.Dump("game")[0].Int("orders");
  return r;
}

std::vector<int> DropPoints(const TurnToType& turn) {
  const char* env = std::getenv("ZDH_OUTPUT_RERUN_K");
  std::vector<int> ks;
  if ((env && std::string(env) == "all") || ((!env || !*env) && turn.fewDrops.empty())) {
    for (int k = 1; k <= turn.orders; ++k) ks.push_back(k);
  } else if (env && *env) {
    std::istringstream in(env);
    for (std::string w; std::getline(in, w, ',');)
      if (int k = std::atoi(w.c_str()); k >= 1 && k <= turn.orders) ks.push_back(k);
  } else {
    ks = turn.fewDrops;
  }
  return ks;
}

class Rerun : public ::testing::TestWithParam<TurnToType> {};

TEST_P(Rerun, AfterTheLineDropsAtAnyOrderTheGameEndsAsAfterOneRun) {
  const TurnToType& turn = GetParam();
  const Reference ref = Uninterrupted(turn);
  ASSERT_EQ(ref.orders, turn.orders) << "the turn's orders changed: update the drop points";
  for (int k : DropPoints(turn)) {
    SCOPED_TRACE("line dropped after order " + std::to_string(k));
    auto start = std::chrono::steady_clock::now();
    int failures = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    zdtest::ScratchDir dir;
    SimGame game;
    turn.prepare();
    OutputRun cut = zdtest::RunDropped(game, k);
    EXPECT_EQ(cut.game, 4) << "the game did not drop the line";
    OutputRun rerun = zdtest::RunOutput(game);
    EXPECT_EQ(rerun.status, 0) << rerun.screen;
    EXPECT_EQ(Outcome(), ref.outcome);
    EXPECT_EQ(OnceOnly(game), ref.onceOnly);
    ClearTables();
    LoadBase();
    for (int n = 1; n <= NumFleets; ++n) {
      EXPECT_EQ(+Fleets[n].LoadTT, 0) << n;
      EXPECT_EQ(+Fleets[n].UnloadTT, 0) << n;
      EXPECT_EQ(+Fleets[n].Created, 0) << n;
    }
    bool same = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() == failures;
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("drop after order %2d of %d (%s): %s, %.1f s\n", k, ref.orders, turn.name,
                same ? "same game" : "DIFFERENT", took.count());
    std::fflush(stdout);
  }
}

INSTANTIATE_TEST_SUITE_P(Turns, Rerun, ::testing::ValuesIn(kTurns), [](const auto& info) { return std::string(info.param.id); });

}  // namespace
