// The input phase end to end: the driver walks the simulated game's menus over a pty, and the
// database it builds must hold what the game holds.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <string>

#include "errorexit_throws.h"
#include "gamecheck.h"
#include "scratch.h"
#include "simgame.h"
#include "zdcomm.h"


namespace {

using zdtest::DumpRecord;
using zdtest::SimGame;

constexpr char Esc = 27;
constexpr const char* EndScreen = "insure a clean termination of Zephran Dominion.";

struct PhaseRun {
  int status = -1;
  std::string screen;    // what the driver showed
  std::string received;  // what the game received
};

// Plays one input phase: a key for the start screen, `answer` typed when `question` shows,
// and the end screen, with no tune to wait for (the speaker is off).
PhaseRun RunInput(SimGame& game, const std::string& switches, const std::string& question = "",
                  const std::string& answer = "") {
  PhaseRun run;
  EXPECT_TRUE(game.Serve(switches));
  auto driver = game.StartDriver("input");
  driver->Type(" ");
  if (!question.empty() && driver->WaitForOutput(question)) driver->Type(answer);
  driver->WaitForOutput(EndScreen);
  run.status = driver->Wait();
  run.screen = driver->Output();
  game.EndSession();
  run.received = game.Received();
  return run;
}

void WriteConfig(int year) {
  zdtest::WriteFile("CONFIG.ZDH", "1 2 0 " + std::to_string(year) + " 0 3000");
}

TEST(InputPhase, WalksTheMenusAndBuildsWhatTheGameHolds) {
  zdtest::ScratchDir dir;
  WriteConfig(3000);
  SimGame game("--seed 3");
  PhaseRun run = RunInput(game, "");
  ASSERT_EQ(run.status, 0) << run.screen;
  EXPECT_EQ(run.received,
            "\r\r\r\rns\rn\rns\rn\rx\rt\ra; l; ns\r\rp; a; y\r; q\rg; p; o; i\r\r; q\rp\rd; l\rq\r"
            "f; s\rs\r i\r\rq; q\rf\rf; i; 1\r\r\rq\rq; y\r");

  // The speaker is off: the end screen neither offers the tune nor waits for it.
  EXPECT_EQ(run.screen.find("bugle call"), std::string::npos);
  zdtest::ExpectDatabaseHoldsTheGame(game);
}

TEST(InputPhase, EscAtTheLastPromptGivesThePlayerTheLine) {
  zdtest::ScratchDir dir;
  WriteConfig(3000);
  SimGame game("--seed 3");
  // The line drops before the "y" of "q; y": the game never says "back to".
  const std::size_t typed = std::string(
      "\r\r\r\rns\rn\rns\rn\rx\rt\ra; l; ns\r\rp; a; y\r; q\rg; p; o; i\r\r; q\rp\rd; l\rq\r"
      "f; s\rs\r i\r\rq; q\rf\rf; i; 1\r\r\rq\rq; y\r").size();
  ASSERT_TRUE(game.Serve("--drop-after-bytes " + std::to_string(typed - 2)));
  auto driver = game.StartDriver("input");
  driver->Type(" ");
  game.EndSession();
  ASSERT_TRUE(driver->WaitForOutput("Returning", 1000) == false);
  driver->Type(std::string(1, Esc));
  ASSERT_TRUE(driver->WaitForOutput(" prompt, then press ESC."));
  driver->Type(std::string(1, Esc));
  ASSERT_TRUE(driver->WaitForOutput(EndScreen));
  EXPECT_EQ(driver->Wait(), 0);
  EXPECT_NE(driver->Output().find("When ESC is pressed during the OUTPUT phase recovery is possible."),
            std::string::npos);
  EXPECT_TRUE(zdtest::Exists("DATABASE.ZDH"));
}

TEST(InputPhase, BranchesOfTheScript) {
  struct Case {
    const char* switches;
    std::string received;  // what the game must have received, in order (a part of it)
  } cases[] = {
      {"--view-first --notices none", "\r\r\rx\rt\r"},  // no extra Return before the start
      {"--notices reports", "\r\r\r\rns\rn\rx\r"},
      {"--paging nonstop", "g; p; o; i\rns\r; q\rp\rd; l\rns\r; q\r"},
      {"--no-starbases", "f; s\rs\rq; q\rf\r"},
  };
  for (const Case& c : cases) {
    zdtest::ScratchDir dir;
    SCOPED_TRACE(c.switches);
    WriteConfig(3000);
    SimGame game("--seed 5");
    PhaseRun run = RunInput(game, c.switches);
    EXPECT_EQ(run.status, 0) << run.screen;
    if (std::string(c.switches).find("--notices") != std::string::npos)
      EXPECT_EQ(run.received.substr(0, c.received.size()), c.received);
    else
      EXPECT_NE(run.received.find(c.received), std::string::npos) << run.received;
    EXPECT_TRUE(zdtest::Exists("DATABASE.ZDH"));
  }
}

TEST(InputPhase, NoStarbasesLeavesTheMarkerAndAnEmptyList) {
  zdtest::ScratchDir dir;
  WriteConfig(3000);
  SimGame game("--seed 5");
  PhaseRun run = RunInput(game, "--no-starbases");
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(zdtest::ReadFile("INPUT.ZDH").find("\r\nListing starbases"), std::string::npos);
  ClearTables();
  LoadBase();
  EXPECT_EQ(NumStarbases, 0);
  EXPECT_GT(NumFleets, 0);  // the fleet section after it was still found
}

TEST(InputPhase, TheGameCannotGivePlanetData) {
  zdtest::ScratchDir dir;
  WriteConfig(3000);
  zdtest::WriteFile("DATABASE.ZDH", "earlier turn");
  SimGame game("--seed 5");
  PhaseRun run = RunInput(game, "--no-planet-data", "Press any key to exit.", " ");
  EXPECT_EQ(run.status, 0) << run.screen;
  EXPECT_NE(run.screen.find("Unable to collect planet data at this time."), std::string::npos);
  EXPECT_EQ(run.screen.find("bugle call"), std::string::npos);
  EXPECT_EQ(zdtest::ReadFile("DATABASE.ZDH"), "earlier turn");
  EXPECT_NE(run.received.find("t\r\r q; y\r"), std::string::npos) << run.received;
}

TEST(InputPhase, EscWhenTheGameFallsSilentAbandonsThePhase) {
  zdtest::ScratchDir dir;
  WriteConfig(3000);
  SimGame game("--seed 5");
  ASSERT_TRUE(game.Serve("--drop-after-bytes 12"));
  auto driver = game.StartDriver("input");
  driver->Type(" ");
  game.EndSession();  // the line has dropped; the driver waits for a prompt that never comes
  driver->Type(std::string(1, Esc));
  ASSERT_TRUE(driver->WaitForOutput("Press any key to end this program."));
  driver->Type(" ");
  EXPECT_EQ(driver->Wait(), 1);
  EXPECT_NE(driver->Output().find("When ESC is pressed during the INPUT phase recovery is not possible."),
            std::string::npos);
  EXPECT_FALSE(zdtest::Exists("DATABASE.ZDH"));
  EXPECT_TRUE(zdtest::Exists("INPUT.ZDH"));
}

// The line drops in the middle of the capture and the driver waits for the next prompt; then
// the player presses ESC, or the terminal goes away (SIGHUP), or the system ends the program
// (SIGTERM). Each leaves the same whole capture, the old database, and status 1.
TEST(InputPhase, AHangUpOrTerminationAbandonsThePhaseAsEscDoes) {
  struct Result {
    int status;
    std::string capture, database;
  };
  auto abandon = [](int sig) {
    zdtest::ScratchDir dir;
    WriteConfig(3000);
    zdtest::WriteFile("DATABASE.ZDH", "earlier turn");
    SimGame game("--seed 5");
    EXPECT_TRUE(game.Serve("--drop-after-bytes 20"));  // in the planet listing's command
    auto driver = game.StartDriver("input");
    driver->Type(" ");
    game.EndSession();
    // Waiting for a prompt that never comes, the notices captured.
    EXPECT_TRUE(driver->WaitForOutput("MAIN COMMAND", 30000)) << driver->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    if (sig == 0) {
      driver->Type(std::string(1, Esc));
      EXPECT_TRUE(driver->WaitForOutput("Press any key to end this program."));
      driver->Type(" ");
    } else {
      driver->Signal(sig);
    }
    Result r{driver->Wait(30000), zdtest::ReadFile("INPUT.ZDH"), zdtest::ReadFile("DATABASE.ZDH")};
    EXPECT_EQ(r.status, 1) << "signal " << sig << "\n" << driver->Output();
    return r;
  };
  const Result esc = abandon(0);
  EXPECT_EQ(esc.database, "earlier turn");
  EXPECT_NE(esc.capture.find("All reports seen."), std::string::npos) << esc.capture;
  for (int sig : {SIGHUP, SIGTERM}) {
    const Result r = abandon(sig);
    EXPECT_EQ(r.status, esc.status) << sig;
    EXPECT_EQ(r.capture, esc.capture) << sig;
    EXPECT_EQ(r.database, esc.database) << sig;
  }
}

TEST(InputPhase, TheWorldQuestionIsThePlayers) {
  zdtest::ScratchDir dir;
  WriteConfig(3000);
  SimGame game("--seed 5");
  PhaseRun run = RunInput(game, "--world --notices none", "You have a world", "Terra\r");
  EXPECT_EQ(run.status, 0) << run.screen;
  EXPECT_NE(run.received.find("Terra\rx\r"), std::string::npos) << run.received;
}

TEST(Announcement, GoesOutOnceInTheYearsEndingIn5) {
  struct Case {
    int gameYear, lastSent;
    bool sent;
  } cases[] = {{3005, 3000, true}, {3015, 3015, false}, {3014, 3005, false}, {3016, 3005, false}};
  for (const Case& c : cases) {
    zdtest::ScratchDir dir;
    SCOPED_TRACE(c.gameYear);
    WriteConfig(c.lastSent);
    SimGame game("--seed 5 --year " + std::to_string(c.gameYear));
    PhaseRun run = RunInput(game, "--notices none", "Press any key to continue.\n\r", " ");
    EXPECT_EQ(run.status, 0) << run.screen;
    bool shown = run.screen.find("issued once every ten years") != std::string::npos;
    EXPECT_EQ(shown, c.sent);
    std::vector<DumpRecord> sent = game.Dump("sent");
    ClearTables();
    LoadCFGData();
    LoadBase();
    if (!c.sent) {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(Year, c.lastSent);
      continue;
    }
    EXPECT_EQ(Year, c.gameYear);
    int own = std::atoi(MyOwnerId + 1);
    std::vector<int> expected;
    for (int i = 1; i <= NumEmpireLines; ++i)
      if (i != own) expected.push_back(i);
    ASSERT_EQ(sent.size(), expected.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(sent[i].Int("to"), expected[i]);
      EXPECT_EQ(sent[i].Str("text"),
                "Using Zephran Dominion Helper (ZDHELP16.ZIP).  Try it.  You'll LOVE it!");
    }
  }
}

// The player's switch: ZDH_ANNOUNCEMENT=off sends nothing in a year it is due and leaves the
// year unmarked, so it goes out once the switch is back on.
TEST(Announcement, TheSwitchTurnsItOff) {
  struct Case {
    const char* value;   // nullptr: not set
    bool sent;
  } cases[] = {{"off", false}, {"no", false}, {"on", true}, {"", true}, {nullptr, true}};
  for (const Case& c : cases) {
    zdtest::ScratchDir dir;
    SCOPED_TRACE(c.value ? c.value : "(not set)");
    if (c.value)
      setenv("ZDH_ANNOUNCEMENT", c.value, 1);
    else
      unsetenv("ZDH_ANNOUNCEMENT");
    WriteConfig(3005);
    SimGame game("--seed 5 --year 3015");
    PhaseRun run = c.sent ? RunInput(game, "--notices none", "Press any key to continue.\n\r", " ")
                          : RunInput(game, "--notices none");
    unsetenv("ZDH_ANNOUNCEMENT");
    EXPECT_EQ(run.status, 0) << run.screen;
    EXPECT_EQ(run.screen.find("issued once every ten years") != std::string::npos, c.sent);
    EXPECT_EQ(run.screen.find("is turned off (ZDH_ANNOUNCEMENT)") != std::string::npos, !c.sent);
    EXPECT_EQ(game.Dump("sent").empty(), !c.sent);
    ClearTables();
    LoadCFGData();
    EXPECT_EQ(Year, c.sent ? 3015 : 3005);
  }
}

}  // namespace
