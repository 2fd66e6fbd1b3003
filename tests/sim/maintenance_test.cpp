/*
 * Checks that one RunMaintenance call finishes builds, moves fleets and advances the year, and
 * that a State survives the trip through DumpState and ParseState. Games come from NewGame with a
 * fixed seed, so each test starts from repeatable numbers.
 */
#include <gtest/gtest.h>

#include "galaxy.h"
#include "maintenance.h"
#include "rules.h"

using namespace zdsim;

namespace {

TEST(Maintenance, BuildsCompleteFleetsMoveAndTheYearGoesOn) {
  NewGameOptions o;
  o.seed = 4;
  State s = NewGame(o);
  Planet* home = &s.planets[s.home - 1];
  home->builds[BArmy] = 3;
  home->builds[BDestroyer] = 2;
  int stored = home->stored, armies = home->armies, fleets = int(s.fleets.size());
  Fleet& f = s.fleets.at(1);
  f.mission = 1;
  f.x = 1; f.y = 1; f.dx = 4; f.dy = 3; f.speed = 3;
  s.reports.clear();

  RunMaintenance(s);

  EXPECT_EQ(s.year, o.year + 1);
  home = &s.planets[s.home - 1];
  EXPECT_EQ(home->armies, armies + 3);
  // Builds cost 3 x 2 + 2 x 5 points; production 100 comes in less the tax.
  EXPECT_EQ(home->stored, stored - 16 + 100 * (100 - s.taxrate) / 100);
  for (int k = 0; k < NumBuildKinds; ++k) EXPECT_EQ(home->builds[k], 0);
  ASSERT_EQ(int(s.fleets.size()), fleets + 1);
  // Fleets are ordered by number, so the last entry is the newly built one.
  const Fleet& built = s.fleets.rbegin()->second;
  EXPECT_EQ(built.units[Destroyer], 2);
  EXPECT_EQ(built.x, home->x);
  // Three steps, x first.
  EXPECT_EQ(s.fleets.at(1).x, 4);
  EXPECT_EQ(s.fleets.at(1).y, 1);
  EXPECT_FALSE(s.reports.empty());
}

TEST(Maintenance, StateFileRoundTrips) {
  NewGameOptions o;
  o.seed = 8;
  State s = NewGame(o);
  // The quotes and the line break would split or end the field early if the dump did not escape
  // them.
  s.sent.push_back({2, s.year, "a \"quoted\" line\nand a second"});
  EXPECT_EQ(DumpState(ParseState(DumpState(s))), DumpState(s));
  EXPECT_EQ(DumpState(NewGame(o)), DumpState(NewGame(o)));  // the same seed, the same game
  o.seed = 9;
  EXPECT_NE(DumpState(NewGame(o)), DumpState(s));
  // The first line is a proper header, so the throw has to come from the non-numeric x; the next
  // check fails on the header itself.
  EXPECT_THROW(ParseState("zdsim-state 1\nplanet x=abc\n"), std::runtime_error);
  EXPECT_THROW(ParseState("something else\n"), std::runtime_error);
}

}  // namespace
