// Orders typed as the driver's output phase types them change the game's state.
#include <gtest/gtest.h>

#include <string>

#include "galaxy.h"
#include "peer.h"
#include "rules.h"

using namespace zdsim;

namespace {

State Game() {
  NewGameOptions o;
  o.seed = 5;
  return NewGame(o);
}

// The fleet menu and its prompt.
void AtFleetCommand(Peer& p) {
  p.WaitFor("FLEET COMMAND");
  p.WaitFor("->");
}

void Leave(Peer& p) {
  p.Send("q;y\r");
  p.WaitFor("back to");
  EXPECT_EQ(p.Finish(), Session::End::Left);
}

const Planet& FirstOfMine(const State& s) {
  for (const auto& p : s.planets)
    if (p.owner == s.player) return p;
  throw std::runtime_error("no planet");
}

TEST(Orders, TaxBuildsAndNoticesChangeTheState) {
  State s = Game();
  Planet first = FirstOfMine(s);
  Switches sw;
  sw.abortPrompts = 2;
  {
    Peer p(s, sw);
    ToMainCommand(p);
    p.Send("p;t;" + std::to_string(s.taxrate == 20 ? 25 : 20) + ";q\r");
    p.WaitFor("MAIN COMMAND");
    p.WaitFor("->");
    p.Send("p\r");
    p.WaitFor("PLANET COMMAND");
    p.WaitFor("->");
    // Enter a queue, then clear it and enter another, as a rerun of the phase does.
    for (int round = 0; round < 2; ++round) {
      p.Send("b\r");
      if (p.LookFor("coordinate", "You have spent")) p.Send(std::to_string(first.x) + ";" + std::to_string(first.y) + ";");
      p.Send("a\r");
      int asked = 0;
      while (p.LookFor("wish to abort", "Press Return")) { p.Send("y\r"); ++asked; }
      EXPECT_EQ(asked, round == 0 ? 0 : 2);
      p.Send("\r;q\r");
      p.WaitFor("PLANET COMMAND");
      p.WaitFor("->");
      p.Send("b\r");
      if (p.LookFor("coordinate", "You have spent")) p.Send(std::to_string(first.x) + ";" + std::to_string(first.y) + ";");
      p.Send("s;9;" + std::to_string(3 + round) + ";10;1;");
      p.Send("\r;0\r;q\r");
      p.WaitFor("PLANET COMMAND");
      p.WaitFor("->");
    }
    p.Send("q\r");
    p.WaitFor("MAIN COMMAND");
    Leave(p);
  }
  EXPECT_NE(s.taxrate, Game().taxrate);
  EXPECT_TRUE(s.reports.empty());
  EXPECT_TRUE(s.messages.empty());
  const Planet* after = s.PlanetAt(first.x, first.y);
  EXPECT_EQ(after->builds[BArmy], 4);
  EXPECT_EQ(after->builds[BBattery], 1);
  EXPECT_EQ(after->builds[BStarbase], 0);
}

TEST(Orders, FleetOrdersAsTheOutputPhaseGivesThem) {
  State s = Game();
  // Fleet 2 carries transports; fleet 1 has battleships, cruisers and destroyers.
  Fleet f1 = s.fleets.at(1), f2 = s.fleets.at(2);
  int newNumber = -1;
  bool mismatch = true;
  {
    Peer p(s, Switches{});
    ToMainCommand(p);
    p.Send("f\r");
    AtFleetCommand(p);
    // Load one transport of fleet 2.
    p.Send("l;2;1;\r;\r");
    AtFleetCommand(p);
    // Detach one battleship and two destroyers from fleet 1: answers for BB, CA, DD.
    p.Send("d;1;");
    p.Send("1;0;2;");
    p.Send("\r");
    int seg;
    while ((seg = p.LookForMany({"Creating the", "speed for this fle", "Perform this Detach"})) >= 2) p.Send("\r");
    EXPECT_EQ(seg, 1);
    newNumber = p.GetNumber();
    if (p.LookFor("ROE for this fleet", "Press Return")) { p.Send("7\r"); p.WaitFor("Press Return"); }
    p.Send("\r");
    AtFleetCommand(p);
    // Move fleet 1 to (3,4), checking the summary.
    p.Send("o;1;1;");
    p.Send("3;4;");
    p.Send("Y ");
    p.Send("\r");
    int s2 = p.LookForMany({"wish to merge", "ROE", "speed for this", "this year"});
    if (s2 <= 2) p.Send("\r");
    if (p.LookFor("NEW ORDERS:", "Press Return")) {
      mismatch = p.LookFor("Proceed", "(3,4)");
      p.Send("\r");
    }
    p.Send("\r");
    AtFleetCommand(p);
    p.Send("c;r;1\r");
    if (p.LookFor("indicates the ROE", "lacks the firepower")) p.Send("9\r");
    p.WaitFor("Press Return");
    p.Send("\r");
    AtFleetCommand(p);
    p.Send("q\r");
    p.WaitFor("MAIN COMMAND");
    p.Send("f;s;m;1;9;9;y;y;q;q\r");
    p.WaitFor("MAIN COMMAND");
    p.WaitFor("->");
    Leave(p);
  }
  EXPECT_FALSE(mismatch);
  EXPECT_EQ(s.fleets.at(2).units[FullTT], f2.units[FullTT] + 1);
  EXPECT_EQ(s.fleets.at(2).units[EmptyTT], f2.units[EmptyTT] - 1);
  ASSERT_TRUE(s.fleets.count(newNumber)) << newNumber;
  const Fleet& made = s.fleets.at(newNumber);
  EXPECT_EQ(made.units[Battleship], 1);
  EXPECT_EQ(made.units[Destroyer], 2);
  EXPECT_EQ(made.roe, 7);
  const Fleet& g1 = s.fleets.at(1);
  EXPECT_EQ(g1.units[Battleship], f1.units[Battleship] - 1);
  EXPECT_EQ(g1.units[Destroyer], f1.units[Destroyer] - 2);
  EXPECT_EQ(g1.mission, 1);
  EXPECT_EQ(g1.dx, 3);
  EXPECT_EQ(g1.dy, 4);
  EXPECT_EQ(g1.roe, 9);
  EXPECT_EQ(s.starbases.at(1).dx, 9);
  EXPECT_EQ(s.starbases.at(1).dy, 9);
}

TEST(Orders, ASummaryThatDoesNotShowTheOrderLeavesTheOldOrders) {
  State s = Game();
  Switches sw;
  sw.summaryMismatch = 1;
  bool first = false, second = false;
  {
    Peer p(s, sw);
    ToMainCommand(p);
    p.Send("f\r");
    AtFleetCommand(p);
    for (bool* proceedFirst : {&first, &second}) {
      p.Send("o;1;3;5;6;\r");
      if (p.LookForMany({"wish to merge", "ROE", "speed for this", "this year"}) <= 2) p.Send("\r");
      EXPECT_TRUE(p.LookFor("NEW ORDERS:", "Press Return"));
      *proceedFirst = p.LookFor("Proceed", "(5,6)");
      p.Send("\r");
      p.Send("\r");
      AtFleetCommand(p);
    }
    p.Send("q\r");
    p.WaitFor("MAIN COMMAND");
    Leave(p);
  }
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  EXPECT_EQ(s.fleets.at(1).mission, 3);
}

TEST(Orders, TheLineDropsRightAfterTheKthOrder) {
  State s = Game();
  Switches sw;
  sw.dropAfterOrder = 3;  // the two notices deleted, then the tax rate
  Peer p(s, sw);
  ToMainCommand(p);
  p.Send("p;t;33;q\r");
  EXPECT_THROW(p.WaitFor("MAIN COMMAND"), std::runtime_error);
  EXPECT_EQ(p.Finish(), Session::End::Dropped);
  EXPECT_EQ(s.taxrate, 33);
}

}  // namespace

// The game's travel time: the distance, one more inside a solar system, one more for a
// mission that ends at a planet, at the fleet's speed rounded up; none for missions 0 and 2.
TEST(Orders, TravelTimeCountsTheSolarSystemAndTheMission) {
  struct Case {
    int mission;
    bool solar;
    int dx, dy;  // destination offset from the fleet
    int speed;
    int years;
  } cases[] = {
      {4, true, 0, 0, 5, 1},    // guarding a starbase in the fleet's own system
      {4, false, 0, 0, 5, 0},   // the same in deep space
      {6, true, 4, 3, 3, 3},    // 7 sectors + system + bombard = 9 at speed 3
      {6, true, 4, 4, 3, 4},    // 10 at speed 3 rounds up
      {1, false, 6, 0, 6, 1},   // a plain move, exactly one year
      {1, false, 7, 0, 6, 2},
      {12, false, 0, 2, 3, 1},  // colonize: 2 + 1
      {0, true, 3, 3, 1, 0},
      {2, true, 3, 3, 1, 0},
  };
  for (const Case& c : cases) {
    Fleet f;
    f.x = 5, f.y = 5, f.solar = c.solar, f.mission = c.mission, f.speed = c.speed;
    f.dx = f.x + c.dx, f.dy = f.y + c.dy;
    EXPECT_EQ(TravelYears(f), c.years) << "mission " << c.mission << " solar " << c.solar << " to +"
                                       << c.dx << ",+" << c.dy << " at " << c.speed;
  }
}

// A fleet detached in a solar system and set to guard the starbase there: the game's summary
// gives the year it takes to leave the system, as the planner counts it.
TEST(Orders, AGuardOrderOfADetachedFleetInASystemTakesAYear) {
  State s = Game();
  Fleet& f1 = s.fleets.at(1);
  f1.solar = true;
  Starbase& base = s.starbases.begin()->second;
  base.x = base.dx = f1.x;
  base.y = base.dy = f1.y;
  int years = -1;
  {
    Peer p(s, Switches{});
    ToMainCommand(p);
    p.Send("f\r");
    AtFleetCommand(p);
    p.Send("d;1;1;0;0;0;0;0;0;\r");
    int seg;
    while ((seg = p.LookForMany({"Creating the", "speed for this fle", "Perform this Detach"})) >= 2) p.Send("\r");
    ASSERT_EQ(seg, 1);
    int made = p.GetNumber();
    if (p.LookFor("ROE for this fleet", "Press Return")) { p.Send("\r"); p.WaitFor("Press Return"); }
    p.Send("\r");
    AtFleetCommand(p);
    p.Send("o;" + std::to_string(made) + ";4;" + std::to_string(base.num) + ";\r");
    p.WaitFor("NEW ORDERS:");
    p.WaitFor("arriving in");
    years = p.GetNumber();
    p.WaitFor("Proceed");
    p.Send("\r");
    p.Send("\r");
    AtFleetCommand(p);
    p.Send("q\r");
    p.WaitFor("MAIN COMMAND");
    Leave(p);
  }
  EXPECT_EQ(years, 1);
}

// A guard goes where its starbase goes and a join where the fleet it joins goes, whether the
// target's order comes before or after theirs: so the output phase, which gives the fleet orders
// in the order of their numbers and the starbase orders last, ends where a second run ends.
TEST(Orders, GuardsAndJoinsFollowTheirTargetsNewOrderInEitherSequence) {
  auto fleetOrder = [](Peer& p, int fleet, const std::string& mission, const std::string& summary) {
    p.Send("f\r");
    AtFleetCommand(p);
    p.Send("o;" + std::to_string(fleet) + ";" + mission + "\r");
    if (p.LookForMany({"wish to merge", "ROE", "speed for this", "this year"}) <= 2) p.Send("\r");
    EXPECT_TRUE(p.LookFor("NEW ORDERS:", "Press Return"));
    EXPECT_FALSE(p.LookFor("Proceed", summary));
    p.Send("\r");
    p.Send("\r");
    AtFleetCommand(p);
    p.Send("q\r");
    p.WaitFor("MAIN COMMAND");
    p.WaitFor("->");
  };
  auto starbaseOrder = [](Peer& p, int base, bool halt) {
    p.Send(halt ? "f;s;m;" + std::to_string(base) + ";y;q;q\r" : "f;s;m;" + std::to_string(base) + ";2;17;y;y;q;q\r");
    p.WaitFor("MAIN COMMAND");
    p.WaitFor("->");
  };
  enum Target { StarbaseMoves, StarbaseHalts, FleetMoves };
  struct Case {
    const char* name;
    Target target;
    bool followerFirst;
  } cases[] = {
      {"guard, then the starbase moves", StarbaseMoves, true},
      {"the starbase moves, then guard", StarbaseMoves, false},
      {"guard, then the starbase halts", StarbaseHalts, true},
      {"the starbase halts, then guard", StarbaseHalts, false},
      {"join, then the joined fleet moves", FleetMoves, true},
      {"the joined fleet moves, then join", FleetMoves, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State s = Game();
    Starbase& b = s.starbases.begin()->second;
    b.dx = b.x == 1 ? 2 : 1;  // on its way somewhere: a halt changes its destination too
    auto first = s.fleets.begin();
    int follower = first->first, joined = std::next(first)->first;
    Fleet& j = s.fleets.at(joined);
    if (j.x == s.fleets.at(follower).x && j.y == s.fleets.at(follower).y) j.x = j.x == 1 ? 2 : 1;  // not a merge
    bool guard = c.target != FleetMoves;
    {
      Peer p(s, Switches{});
      ToMainCommand(p);
      auto follow = [&] {
        if (guard) fleetOrder(p, follower, "4;" + std::to_string(b.num) + ";", "Starbase " + std::to_string(b.num));
        else fleetOrder(p, follower, "13;" + std::to_string(joined) + ";", "Join " + std::to_string(joined));
      };
      if (c.followerFirst) follow();
      if (guard) starbaseOrder(p, b.num, c.target == StarbaseHalts);
      else fleetOrder(p, joined, "1;2;17;Y ", "(2,17)");
      if (!c.followerFirst) follow();
      Leave(p);
    }
    const Fleet& f = s.fleets.at(follower);
    EXPECT_EQ(f.mission, guard ? 4 : 13);
    int x = 2, y = 17;
    if (c.target == StarbaseHalts) {
      x = s.starbases.at(b.num).x;
      y = s.starbases.at(b.num).y;
    }
    EXPECT_EQ(guard ? s.starbases.at(b.num).dx : s.fleets.at(joined).dx, x);
    EXPECT_EQ(f.dx, x);
    EXPECT_EQ(f.dy, y);
  }
}

// The game says a fleet "will arrive this year" exactly when its summary gives a journey of at
// most one year; otherwise it asks about the journey.
TEST(Orders, ArrivingThisYearAgreesWithTheSummary) {
  struct Case {
    int mission;
    bool solar;
    int dx;  // destination offset from the fleet, along x
    int speed;
    bool thisYear;
    int years;
  } cases[] = {
      {1, false, 1, 1, true, 1},   // one sector at speed 1
      {6, true, 1, 1, false, 3},   // one sector, but the system and the bombardment add two
      {6, true, 1, 3, true, 1},
      {3, false, 4, 3, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mission " + std::to_string(c.mission) + " +" + std::to_string(c.dx) + " at " +
                 std::to_string(c.speed));
    State s = Game();
    Fleet& f = s.fleets.at(1);
    f.solar = c.solar;
    f.speed = c.speed;
    f.units = {};
    f.units[Destroyer] = 1;
    const int x = f.x + c.dx <= s.size ? f.x + c.dx : f.x - c.dx;
    Peer p(s, Switches{});
    ToMainCommand(p);
    p.Send("f\r");
    AtFleetCommand(p);
    p.Send("o;1;" + std::to_string(c.mission) + ";" + std::to_string(x) + ";" + std::to_string(f.y) + ";" +
           (c.mission == 1 ? "Y " : "") + "\r");
    const bool arrives = p.LookFor("will arrive this year", "ROE for this mission");
    EXPECT_EQ(arrives, c.thisYear);
    if (!arrives) p.Send("\r");
    p.WaitFor("arriving in");
    EXPECT_EQ(p.GetNumber(), c.years);
    p.WaitFor("Proceed");
    p.Send("\r");
    AtFleetCommand(p);
    p.Send("q\r");
    p.WaitFor("MAIN COMMAND");
    Leave(p);
  }
}
