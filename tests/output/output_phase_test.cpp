// The output phase end to end: the real driver types the orders of a database into the
// simulated game over a pty; what the game received is compared byte for byte, and the game's
// state and the database file are checked afterwards.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "errorexit_throws.h"
#include "run.h"
#include "everykind.h"
#include "gameyear.h"
#include "turn.h"


namespace {

using zdtest::DumpRecord;
using zdtest::GameFleet;
using zdtest::GamePlanet;
using zdtest::OutputRun;
using zdtest::ReadFile;
using zdtest::SimGame;
using zdtest::Turn;

const DumpRecord* Find(const std::vector<DumpRecord>& records, int n) {
  for (const DumpRecord& r : records)
    if (r.Int("n") == n) return &r;
  return nullptr;
}

std::string FleetUnits(std::array<int, MaxUnits> u) {
  static const char* const codes[MaxUnits] = {"FTT", "ETT", "DD", "CA", "BB", "SC", "ET"};
  std::string s;
  for (int k = 0; k < MaxUnits; ++k) s += std::string(k ? "," : "") + codes[k] + ":" + std::to_string(u[k]);
  return s;
}

// Bytes of the database that differ outside the given fleet records, and whether the length held.
std::string ChangesOutside(const std::string& before, const std::string& after, std::initializer_list<int> fleets) {
  if (before.size() != after.size()) return "length changed";
  std::string outside;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    bool inRecord = false;
    for (int n : fleets) {
      std::size_t at = static_cast<std::size_t>(Fleet1Position) + sizeof(FLEETS) * (n - 1);
      inRecord |= i >= at && i < at + sizeof(FLEETS);
    }
    if (!inRecord) outside += std::to_string(i) + " ";
  }
  return outside;
}

// The turn of every kind in the tables and DATABASE.ZDH, with its orders; the file's bytes.
std::string WriteEveryKindDatabase() {
  Turn turn = zdtest::EveryKind();
  turn.WriteState();
  turn.ToTables();
  zdtest::EveryKindOrders(/*detachedRoe=*/true);
  SaveBase();
  LoadBase();  // for Fleet1Position
  return ReadFile("DATABASE.ZDH");
}

TEST(OutputPhase, OrdersOfEveryKindReachTheGame) {
  zdtest::ScratchDir dir;
  zdtest::WriteConfig();
  SimGame game;  // its new game is replaced by the turn's state
  const std::string before = WriteEveryKindDatabase();

  OutputRun run = zdtest::RunOutput(game);
  ASSERT_EQ(run.status, 0) << run.screen;
  EXPECT_EQ(run.game, 0);
  EXPECT_EQ(run.received,
            "\r\r\r\rn\ry\rx\r"
            "p; t; 25; q\r"
            "p\r"
            "b\r10; 12; a\ry\r\r; q\r"
            "b\r10; 12; s; 9; 3; 7; 1; \r; 0\r; q\r"
            "b\r15; 3; a\ry\r\r; q\r"
            "q; f\r"
            "l; 1; 2; \r; \r"
            "u; 2; 3; \r; \r"
            "o; 2; 1; 7; 7; Y \r\r\r"
            "c; s; 2\r 4\r\r"  // the mission's speed, not asked for on the way
            "d; 3; 2; 0; \r8\r\r"
            "d; 3; 0; 1; \r2\r\r"
            "o; 4; 6; 12; 9; \r\r\r\r"
            "c; r; 4\r7\r\r"
            "c; s; 4\r 5\r\r"  // three cruisers go at 5 at most
            "c; s; 5\r 1\r\r"
            "o; 6; 13; 1; \r Y\r \r\r"
            "q\r"
            "f; s; m; 1; 11; 12; y; y; q; q\r"
            "f; s; m; 2; y; q; q\r"
            "g; p; q\r"  // the receipt: the status report, the starbase and fleet lists
            "f; s\rs\r i\r\rq; q\r"
            "f\rf; i; 1\r\r\rq\r"
            "q; y\r");

  // The database: only the records of the load, the unload and the detaches changed.
  const std::string after = ReadFile("DATABASE.ZDH");
  EXPECT_EQ(ChangesOutside(before, after, {1, 2, 3, 7, 8}), "");
  ClearTables();
  LoadBase();
  EXPECT_EQ(+Fleets[1].LoadTT, 0);
  EXPECT_EQ(+Fleets[1].Units[FullTT], 7);
  EXPECT_EQ(+Fleets[1].Units[EmptyTT], 1);
  EXPECT_EQ(+Fleets[2].UnloadTT, 0);
  EXPECT_EQ(+Fleets[2].Units[FullTT], 1);
  EXPECT_EQ(+Fleets[2].Units[EmptyTT], 3);
  EXPECT_EQ(+Fleets[3].Created, 0);
  EXPECT_EQ(+Fleets[7].ZDFleet, 7);
  EXPECT_EQ(+Fleets[7].Created, 0);
  EXPECT_EQ(+Fleets[8].ZDFleet, 8);
  EXPECT_EQ(+Fleets[8].Created, 0);
  EXPECT_EQ(+Fleets[5].Speed, 0);     // made 1 in memory only
  EXPECT_EQ(+Fleets[6].Mission, 13);  // the merge is not written back
  EXPECT_EQ(+Fleets[4].Status, RevisedMission | RevisedROE | RevisedSpeed);

  // The game.
  EXPECT_EQ(game.Dump("game")[0].Int("taxrate"), 25);
  std::vector<DumpRecord> planets = game.Dump("planet");
  EXPECT_EQ(Find(planets, 1)->Str("builds"), "3,0,0,0,0,0,0,0,1");
  EXPECT_EQ(Find(planets, 1)->Int("armies"), 8);
  EXPECT_EQ(Find(planets, 2)->Int("armies"), 13);
  EXPECT_EQ(Find(planets, 3)->Str("builds"), "0,0,0,0,0,0,0,0,0");
  std::vector<DumpRecord> fleets = game.Dump("fleet");
  EXPECT_EQ(Find(fleets, 1)->Str("units"), FleetUnits({7, 1, 1, 0, 0, 1, 0}));  // 6 merged in
  EXPECT_EQ(Find(fleets, 6), nullptr);
  EXPECT_EQ(Find(fleets, 2)->Int("mission"), 1);
  EXPECT_EQ(Find(fleets, 2)->Str("dest"), "7,7");
  EXPECT_EQ(Find(fleets, 3)->Str("units"), FleetUnits({0, 0, 1, 0, 0, 1, 0}));
  ASSERT_NE(Find(fleets, 7), nullptr);
  EXPECT_EQ(Find(fleets, 7)->Str("units"), FleetUnits({0, 0, 2, 0, 0, 0, 0}));
  EXPECT_EQ(Find(fleets, 7)->Int("roe"), 8);
  ASSERT_NE(Find(fleets, 8), nullptr);
  EXPECT_EQ(Find(fleets, 8)->Str("units"), FleetUnits({0, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(Find(fleets, 8)->Int("roe"), 2);
  EXPECT_EQ(Find(fleets, 4)->Int("mission"), 6);
  EXPECT_EQ(Find(fleets, 4)->Str("dest"), "12,9");
  EXPECT_EQ(Find(fleets, 4)->Int("roe"), 7);
  EXPECT_EQ(Find(fleets, 4)->Int("speed"), 5);
  EXPECT_EQ(Find(fleets, 5)->Int("speed"), 1);
  std::vector<DumpRecord> bases = game.Dump("starbase");
  EXPECT_EQ(Find(bases, 1)->Str("dest"), "11,12");
  EXPECT_EQ(Find(bases, 3)->Str("dest"), "15,3");
  EXPECT_TRUE(game.Dump("report").empty());
}

}  // namespace

namespace {

// The dialogues' less common branches: one world (the game does not ask which), a game that
// asks "wish to abort" twice, a summary that twice shows the old orders, speed questions after
// a mission and a detach, a detach confirmation, a detach the game made in an interrupted run,
// the tax rate unchanged, no starbases, and the player's own commands before the orders.
// While the driver waits for the game (the line dropped after an order), the terminal goes
// away (SIGHUP) or the system ends the program (SIGTERM): the phase ends with the abandon's
// status and DATABASE.ZDH is whole: its length, nothing changed outside the fleet records, and
// each fleet record either as it was or as the whole phase leaves it.
TEST(OutputPhase, AHangUpOrTerminationLeavesTheDatabaseWhole) {
  auto prepare = [] {
    zdtest::WriteConfig();
    return WriteEveryKindDatabase();
  };
  std::string before, whole;
  {
    zdtest::ScratchDir dir;
    SimGame game;
    before = prepare();
    OutputRun run = zdtest::RunOutput(game);
    ASSERT_EQ(run.status, 0) << run.screen;
    whole = ReadFile("DATABASE.ZDH");
  }
  auto record = [](const std::string& db, int n) {
    return db.substr(static_cast<std::size_t>(Fleet1Position) + sizeof(FLEETS) * (n - 1),
                     sizeof(FLEETS));
  };
  for (int sig : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE("signal " + std::to_string(sig));
    zdtest::ScratchDir dir;
    SimGame game;
    ASSERT_EQ(prepare(), before);
    ASSERT_TRUE(game.Serve("--drop-after-order 10"));
    auto driver = game.StartDriver("output");
    driver->Type(" ");
    EXPECT_EQ(game.EndSession(), 4) << "the game did not drop the line";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    driver->Signal(sig);
    EXPECT_EQ(driver->Wait(30000), 1) << driver->Output();
    const std::string after = ReadFile("DATABASE.ZDH");
    std::initializer_list<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ASSERT_LE(NumFleets, 16);
    EXPECT_EQ(ChangesOutside(before, after, all), "");
    bool marked = false;
    for (int n = 1; n <= NumFleets && after.size() == before.size(); ++n) {
      EXPECT_TRUE(record(after, n) == record(before, n) || record(after, n) == record(whole, n))
          << "fleet record " << n;
      marked |= record(after, n) != record(before, n);
    }
    EXPECT_TRUE(marked) << "no order before the drop was marked as given";
  }
}

TEST(OutputPhase, TheDialoguesLessCommonBranches) {
  zdtest::ScratchDir dir;
  zdtest::WriteConfig();
  SimGame game;
  Turn turn;
  turn.taxrate = 30;
  turn.planets = {
      {10, 12, "Praora IV", zdtest::Me, 100, 200, 10, {0, 0, 2, 0, 0, 0, 0, 0, 0}},
      {3, 3, "Corane", 2, 10, 0, 27, {}},
  };
  turn.fleets = {
      {1, 10, 12, 1, {0, 0, 2, 0, 1, 0, 0}, 4, 5},
      {2, 10, 12, 1, {0, 0, 3, 0, 0, 1, 0}, 4, 6},
      {3, 10, 12, 1, {0, 0, 1, 0, 0, 0, 0}, 4, 6},  // detached in the interrupted run
  };
  turn.WriteState();
  turn.ToTables();
  NumFleets = 2;  // fleet 3 is the planner's detach record, not the builder's
  Fleets[3] = FLEETS{};
  Fleets[2].Units[Destroyer] = 4;  // as listed before the first detach
  Planets[1].Status = 1;
  Planets[1].Available = 30;
  std::fill(std::begin(Planets[1].Builds), std::end(Planets[1].Builds), 0);
  Planets[1].Builds[BuildDD] = 1;
  Fleets[1].Status = RevisedMission | RevisedSpeed;
  Fleets[1].Mission = 3;
  Fleets[1].XDest = 14;
  Fleets[1].YDest = 14;
  Fleets[1].Speed = 9;
  int done = zdtest::AddDetached(2, {0, 0, 1, 0, 0, 0, 0}, 6);
  Fleets[done].ZDFleet = 3;  // the game's number, learned before the interruption
  int next = zdtest::AddDetached(2, {0, 0, 1, 0, 0, 0, 0}, 6);
  EnterCmdsOn = 1;
  SaveBase();
  LoadBase();
  const std::string before = ReadFile("DATABASE.ZDH");

  OutputRun run = zdtest::RunOutput(
      game, "--abort-prompts 2 --summary-mismatch 2 --mission-speed --detach-confirm --detach-speed",
      "", "x\r\x1b");  // the player turns expert mode off again
  // The game shows the old orders twice: the receipt finds the mission not taken.
  ASSERT_EQ(run.status, 2) << run.screen;
  EXPECT_EQ(run.received,
            "\r\r\r\rx\r"
            "x\r"  // the player's own command
            "p\r"
            "b\ra\ry\ry\r\r; q\r"
            "b\rs; 1; 1; \r; 0\r; q\r"
            "q; f\r"
            "o; 1; 3; 14; 14; \r 4\r\r\r"  // a battleship goes at 4 at most
            "o; 1; 3; 14; 14; \r 4\r\r\r"
            "c; s; 1\r 4\r\r"
            "\r"  // the detach made in the interrupted run: only the return to the prompt
            "d; 2; 1; 0; \r\r\r6\r\r"
            "q\r"
            "f; s\rs\rq; q\r"  // the receipt: no starbases, then the fleet list
            "f\rf; i; 1\r\rq\r"
            "q; y\r");
  EXPECT_EQ(zdtest::Count(run.screen, "Order being reissued"), 1u);
  // The game's own words come with the order, from its summary on.
  EXPECT_NE(run.screen.find("Not taken: Fleet 1: patrol sector 14,14; the game said \"Fleet 1 at "
                            "(10,12): No standing orders. Fleet 1: No standing orders. Orders "
                            "unchanged.\"; its list shows no standing orders\r\n"),
            std::string::npos)
      << run.screen;
  EXPECT_EQ(zdtest::Count(run.screen, "Not taken: "), 1u);
  EXPECT_NE(run.screen.find("2 of 3 orders taken."), std::string::npos);

  EXPECT_EQ(ChangesOutside(before, ReadFile("DATABASE.ZDH"), {2, done, next}), "");
  ClearTables();
  LoadBase();
  EXPECT_EQ(+Fleets[2].Created, 0);
  EXPECT_EQ(+Fleets[done].Created, 0);
  EXPECT_EQ(+Fleets[done].ZDFleet, 3);
  EXPECT_EQ(+Fleets[next].ZDFleet, 4);

  std::vector<DumpRecord> fleets = game.Dump("fleet");
  EXPECT_EQ(Find(fleets, 1)->Int("mission"), 0);  // the game kept the old orders
  EXPECT_EQ(Find(fleets, 1)->Int("speed"), 4);
  EXPECT_EQ(Find(fleets, 2)->Str("units"), FleetUnits({0, 0, 2, 0, 0, 1, 0}));
  ASSERT_NE(Find(fleets, 4), nullptr);
  EXPECT_EQ(Find(fleets, 4)->Str("units"), FleetUnits({0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(Find(fleets, 5), nullptr);  // detached once only
  EXPECT_EQ(Find(game.Dump("planet"), 1)->Str("builds"), "0,0,1,0,0,0,0,0,0");
  EXPECT_EQ(game.Dump("game")[0].Int("taxrate"), 30);
}

}  // namespace

namespace {

// The game's header screen shows its year on the way to the main menu. Orders planned for that
// year go in as always; for another year the driver asks before it types anything: N or ESC
// leave the game, the database and the game's state as they were, with a status of their own;
// Y sends every order.
TEST(OutputPhase, OrdersPlannedForAnotherYearWaitForThePlayersWord) {
  struct Case {
    const char* what;
    int gameYear;
    const char* answer;
    bool sent;
  } cases[] = {
      {"the same year", 3012, "", true},
      {"a year later, N", 3013, "n", false},
      {"a year later, ESC", 3013, "\x1b", false},
      {"a year later, Y", 3013, "Y", true},
  };
  std::string sentThatYear;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zdtest::ScratchDir dir;
    zdtest::WriteConfig(3012);
    SimGame game;
    Turn turn = zdtest::EveryKind();
    turn.year = c.gameYear;
    turn.WriteState();
    turn.ToTables();
    zdtest::EveryKindOrders(/*detachedRoe=*/true);
    SaveBase();
    const std::string database = ReadFile("DATABASE.ZDH");
    const std::string state = SimGame::Shell(SimGame::Bin("zdsim") + " dump game.zds");

    OutputRun run = zdtest::RunOutput(game, "", "", "", c.answer);
    const bool asked = run.screen.find("The game is in year 3013; these orders were planned for 3012. "
                                       "Run zdhin first. Send them anyway? Y/N") != std::string::npos;
    EXPECT_EQ(asked, c.gameYear != 3012) << run.screen;
    if (c.sent) {
      EXPECT_EQ(run.status, 0) << run.screen;
      EXPECT_NE(run.received.find("p; t; 25; q\r"), std::string::npos) << run.received;
      if (sentThatYear.empty())
        sentThatYear = run.received;
      else
        EXPECT_EQ(run.received, sentThatYear);
    } else {
      EXPECT_EQ(run.status, OtherYearStatus) << run.screen;
      // The keys that bring the game to its header screen, and nothing after them.
      EXPECT_EQ(run.received, "\r\r\r");
      EXPECT_EQ(ReadFile("DATABASE.ZDH"), database);
      EXPECT_EQ(SimGame::Shell(SimGame::Bin("zdsim") + " dump game.zds"), state);
      EXPECT_NE(run.screen.find("No orders were sent; DATABASE.ZDH is as it was.\r\n"
                                "The orders are for another year: run the input phase first."),
                std::string::npos)
          << run.screen;
    }
  }
}

// A driver whose keyboard is at its end (a script, a pipe) is never held by a key wait: the start
// screen, the player's own commands and the end screen pass, as ESC would.
TEST(OutputPhase, AKeyboardAtItsEndHoldsNoWait) {
  zdtest::ScratchDir dir;
  zdtest::WriteConfig(3012);
  SimGame game;
  Turn turn = zdtest::EveryKind();
  turn.WriteState();
  turn.ToTables();
  EnterCmdsOn = 1;
  SaveBase();
  ASSERT_TRUE(game.Serve());
  auto driver = game.StartDriver("output");
  driver->CloseInput();
  const int status = driver->Wait(240000);
  EXPECT_EQ(status, 0) << driver->Output();
  EXPECT_NE(driver->Output().find("Enter any special commands you have at this time."), std::string::npos);
  EXPECT_NE(driver->Output().find(zdtest::EndScreen), std::string::npos) << driver->Output();
}

TEST(OutputPhase, WithoutADatabaseNothingIsSent) {
  zdtest::ScratchDir dir;
  zdtest::WriteConfig();
  zdtest::RunResult r = zdtest::RunProgram(SimGame::Bin("zdhinout"), "output", " ");
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.out.find("Unable to open DATABASE.ZDH file for input.\nPress any key to exit.\n"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("Error opening COM"), std::string::npos);  // the port was never opened
}

}  // namespace

namespace {

// Every mission's own questions: seek with the home system lost, guard a starbase, the three
// answers to a rendezvous; a fleet that lacks the firepower for an ROE; a new fleet whose number
// the game does not give where the driver reads it.
TEST(OutputPhase, MissionsAndTheirQuestions) {
  zdtest::ScratchDir dir;
  SimGame game;
  const int made = zdtest::EveryMissionTables();
  Fleets[made].Status = RevisedSpeed;  // never given: the game's number stays unknown
  Fleets[made].Speed = 3;
  SaveBase();

  OutputRun run = zdtest::RunOutput(game, "--home-lost --bad-fleet-number");
  // Fleet 7 lacks the firepower: its ROE is not taken. The new fleet's number is not read.
  ASSERT_EQ(run.status, 2) << run.screen;
  EXPECT_EQ(run.received,
            "\r\r\r\rx\r"
            "p\r"
            "q; f\r"
            "o; 1; 2; \rY \r\r"
            "c; s; 1\r 4\r\r"  // each mission's speed, not asked for on the way
            "o; 2; 4; 1; \r\r\r"
            "c; s; 2\r 4\r\r"
            "o; 3; 14; 8; 8; \rY \r\r\r\r"
            "c; s; 3\r 4\r\r"
            "o; 5; 14; 6; 6; \r\r\r\r"
            "c; s; 5\r 4\r\r"
            "o; 6; 14; 1; 1; \r\r\r\r"
            "c; s; 6\r 4\r\r"
            "c; r; 7\r\r"
            "d; 8; 1; \r5\r\r"
            "q\r"
            "f; s\rs\r i\r\rq; q\r"  // the receipt
            "f\rf; i; 1\r\r\rq\r"
            "q; y\r");
  EXPECT_NE(run.screen.find("Not taken: Fleet 7: rules of engagement 4; the game said \"Fleet 7 "
                            "lacks the firepower to fight; it always flees.\"; its list shows ROE 5"),
            std::string::npos)
      << run.screen;
  // The game's list shows the new fleet under the number the phase could not read.
  EXPECT_NE(run.screen.find("Fleet 8: detach 1 destroyer, ROE 5, as a new fleet: the game made it "
                            "fleet 9, a number the phase could not read; the next input phase "
                            "brings it into the database.\r\n"),
            std::string::npos) << run.screen;
  EXPECT_EQ(zdtest::Count(run.screen, "Not taken: "), 1u);
  EXPECT_NE(run.screen.find("11 of 12 orders taken."), std::string::npos);

  ClearTables();
  LoadBase();
  EXPECT_EQ(+Fleets[made].ZDFleet, 0);
  EXPECT_EQ(+Fleets[made].Created, 0);
  EXPECT_EQ(+Fleets[8].Created, 0);

  std::vector<DumpRecord> fleets = game.Dump("fleet");
  EXPECT_EQ(Find(fleets, 1)->Int("mission"), 2);
  EXPECT_EQ(Find(fleets, 1)->Str("dest"), "4,4");  // the next closest system
  EXPECT_EQ(Find(fleets, 2)->Int("mission"), 4);
  EXPECT_EQ(Find(fleets, 2)->Int("join"), 1);
  EXPECT_EQ(Find(fleets, 3)->Int("mission"), 14);
  EXPECT_EQ(Find(fleets, 4)->Int("mission"), 14);  // told to rendezvous as well
  EXPECT_EQ(Find(fleets, 4)->Str("dest"), "8,8");
  EXPECT_EQ(Find(fleets, 5)->Int("mission"), 14);
  EXPECT_EQ(Find(fleets, 6)->Str("dest"), "1,1");
  EXPECT_EQ(Find(fleets, 7)->Int("roe"), 5);
  ASSERT_NE(Find(fleets, 9), nullptr);
  EXPECT_EQ(Find(fleets, 9)->Int("roe"), 5);
}

}  // namespace
