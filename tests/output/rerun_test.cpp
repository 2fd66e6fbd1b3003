// The promise of the output phase: a run that the line cuts short after any order, ended by
// the player after his ESC recovery, and then a second run to the end, leave the game as one
// uninterrupted run does: no load, unload or detach given twice, none lost.
//
// ZDH_OUTPUT_RERUN_K picks the orders after which the line drops: "all", or numbers separated
// by commas. Without it a representative few run (scripts/rerun-output runs them all).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

void Prepare() {
  zdtest::WriteConfig();
  zdtest::Turn turn = zdtest::EveryKind();
  turn.WriteState();
  turn.ToTables();
  zdtest::EveryKindOrders(/*detachedRoe=*/false);
  SaveBase();
}

struct Reference {
  std::string outcome;
  std::vector<std::string> onceOnly;
  int orders = 0;
};

const Reference& Uninterrupted() {
  static Reference ref = [] {
    Reference r;
    zdtest::ScratchDir dir;
    SimGame game;
    Prepare();
    OutputRun run = zdtest::RunOutput(game);
    EXPECT_EQ(run.status, 0) << run.screen;
    r.outcome = Outcome();
    r.onceOnly = OnceOnly(game);
    r.orders = game.Dump("game")[0].Int("orders");
    return r;
  }();
  return ref;
}

std::vector<int> DropPoints() {
  const char* env = std::getenv("ZDH_OUTPUT_RERUN_K");
  std::vector<int> ks;
  if (env && std::string(env) == "all") {
    for (int k = 1; k <= Uninterrupted().orders; ++k) ks.push_back(k);
  } else if (env && *env) {
    std::istringstream in(env);
    for (std::string w; std::getline(in, w, ',');) ks.push_back(std::atoi(w.c_str()));
  } else {
    // A build item, the load, the first and the second detach, the merge.
    ks = {4, 7, 10, 11, 16};
  }
  return ks;
}

TEST(Rerun, AfterTheLineDropsAtAnyOrderTheGameEndsAsAfterOneRun) {
  const Reference& ref = Uninterrupted();
  ASSERT_EQ(ref.orders, 18) << "the turn's orders changed: update the drop points";
  for (int k : DropPoints()) {
    SCOPED_TRACE("line dropped after order " + std::to_string(k));
    auto start = std::chrono::steady_clock::now();
    int failures = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    zdtest::ScratchDir dir;
    SimGame game;
    Prepare();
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
    std::printf("drop after order %2d of %d: %s, %.1f s\n", k, ref.orders, same ? "same game" : "DIFFERENT",
                took.count());
    std::fflush(stdout);
  }
}

}  // namespace
