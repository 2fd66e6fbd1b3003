// The game's speed limits: the slowest kind of unit in a fleet sets the most it can go, in the
// fleet list, the speed question and a state read from its file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "galaxy.h"
#include "peer.h"
#include "rules.h"
#include "state.h"

using namespace zdsim;

namespace {

Fleet Of(std::initializer_list<std::pair<Unit, int>> units) {
  Fleet f;
  for (auto [u, n] : units) f.units[u] = n;
  return f;
}

TEST(Speed, TheSlowestKindOfUnitSetsTheMaximum) {
  struct Case {
    Fleet fleet;
    int max;
  } cases[] = {
      {Of({{Scout, 2}}), 6},
      {Of({{Destroyer, 3}, {Scout, 1}}), 6},
      {Of({{Destroyer, 3}, {EmptyTT, 1}}), 5},
      {Of({{FullTT, 2}}), 5},
      {Of({{Cruiser, 1}, {Scout, 4}}), 5},
      {Of({{Battleship, 1}, {Cruiser, 2}, {FullTT, 1}}), 4},
      {Of({{Etac, 1}, {Battleship, 1}}), 3},
      {Of({{Etac, 1}, {Scout, 1}}), 3},
      {Of({}), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(MaxSpeed(c.fleet), c.max) << "case " << &c - cases;
}

// A fleet of scouts: "Max: 6" in the list, "[6]" at the question, and 9 typed there gives 6.
TEST(Speed, ScoutsGoAtSixInTheListAndTheSpeedQuestion) {
  NewGameOptions o;
  o.seed = 3;
  State made = NewGame(o);
  Fleet& scouts = made.fleets.begin()->second;
  scouts.units = {};
  scouts.units[Scout] = 2;
  scouts.speed = 9;
  const int n = scouts.num;
  const std::string path = ::testing::TempDir() + "zdsim-speed.zds";
  SaveState(made, path);
  State s = LoadState(path);
  std::remove(path.c_str());
  ASSERT_EQ(s.fleets.at(n).speed, 6) << "a state's speed above the fleet's maximum";
  Peer p(s, Switches{});
  ToMainCommand(p);
  p.Send("f\r");
  p.WaitFor("FLEET COMMAND");
  p.WaitFor("->");
  p.Send("f;i;" + std::to_string(n) + "\r");
  p.WaitFor("Max: ");
  EXPECT_EQ(p.GetNumber(), 6);
  while (p.LookFor("Press Return", "FLEET COMMAND")) p.Send("\r");  // the list's pages
  p.WaitFor("->");
  p.Send("c;s;" + std::to_string(n) + "\r");
  p.WaitFor("[");
  EXPECT_EQ(p.GetNumber(), 6);
  p.Send("9\r");
  EXPECT_TRUE(p.LookFor("Speed set to 6.", "Speed set to 9"));
  EXPECT_EQ(s.fleets.at(n).speed, 6);
}

}  // namespace
