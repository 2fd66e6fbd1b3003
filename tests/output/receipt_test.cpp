// The output phase's receipt end to end: after the orders the driver reads the simulated game's
// own lists back into RECEIPT.ZDH and says every order they do not show; the exit status tells
// whether all were taken. The database is not changed by it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "errorexit_throws.h"
#include "everykind.h"
#include "receiptlines.h"
#include "run.h"
#include "turn.h"

namespace {

using zdtest::OutputRun;
using zdtest::ReadFile;
using zdtest::SimGame;

std::vector<std::string> NotTaken(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.rfind("Not taken: ", 0) == 0) out.push_back(l);
  return out;
}

// The receipt's lines as RECEIPT.ZDH ends with them, and as zdhinout receipt prints them; it
// ends with 2 when an order was not taken, 0 when all were.
std::vector<std::string> ReceiptLines() {
  std::vector<std::string> lines;
  EXPECT_TRUE(ReadReceiptLines(lines)) << "RECEIPT.ZDH holds no receipt";
  zdtest::RunResult printed = zdtest::RunProgram(SimGame::Bin("zdhinout"), "receipt", "");
  EXPECT_EQ(printed.status, NotTaken(lines).empty() ? 0 : 2);
  std::string joined;
  for (const std::string& l : lines) joined += l + "\n";
  EXPECT_EQ(printed.out, joined);
  return lines;
}

// The turn of every kind with three orders the game refuses (an unload away from the player's
// worlds, a load of more transports than the fleet holds empty, a starbase move off the map)
// and a mission whose new speed the game does not ask for on the way.
void RefusalsDatabase() {
  zdtest::WriteConfig();
  zdtest::Turn turn = zdtest::EveryKind();
  turn.fleets.push_back({9, 2, 2, 1, {3, 0, 1, 0, 0, 0, 0}, 4, 5});   // at Corane, not ours
  turn.fleets.push_back({10, 5, 6, 1, {0, 1, 1, 0, 0, 0, 0}, 4, 5});  // one empty transport
  turn.fleets.push_back({11, 8, 8, 0, {0, 0, 2, 0, 0, 0, 0}, 4, 5});
  turn.WriteState();
  turn.ToTables();
  zdtest::EveryKindOrders(/*detachedRoe=*/true);
  Fleets[9].UnloadTT = 3;
  Fleets[10].LoadTT = 3;
  Starbases[3].Mission = 1;
  Starbases[3].XDest = 30;
  Starbases[3].YDest = 30;
  Fleets[11].Status = RevisedMission;  // the planner sets no speed bit beside a mission
  Fleets[11].Mission = 3;
  Fleets[11].XDest = 14;
  Fleets[11].YDest = 14;
  Fleets[11].Speed = 6;
  SaveBase();
}

TEST(Receipt, NamesExactlyTheOrdersTheGameDidNotTake) {
  zdtest::ScratchDir dir;
  SimGame game;
  RefusalsDatabase();
  const std::string before = ReadFile("DATABASE.ZDH");

  OutputRun run = zdtest::RunOutput(game);
  EXPECT_EQ(run.status, 2) << run.screen;
  const std::vector<std::string> lines = ReceiptLines();
  EXPECT_EQ(NotTaken(lines),
            (std::vector<std::string>{
                "Not taken: Fleet 9: unload 3 troop transports; the game said \"Fleet 9 is not at "
                "one of your worlds.\"; its list shows 3 full, 0 empty",
                "Not taken: Fleet 10: load 3 troop transports; the game said \"1 armies board "
                "fleet 10 at Orora.\"; its list shows 1 full, 0 empty",
                "Not taken: Starbase 3: move to 30,30; the game said \"Starbase 3 is at (15,3). "
                "(30,30) is outside the galaxy. Unknown command 'y'. Unknown command 'y'.\"; its "
                "list shows it at 15,3, halted"}));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "16 of 19 orders taken.");
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Build orders of 2 worlds not checked: the game's lists read back do not "
                      "show build queues."),
            lines.end());
  // On the screen as in the file.
  for (const std::string& l : lines) EXPECT_NE(run.screen.find(l + "\r\n"), std::string::npos) << l;
  // The recorded lists come first, the receipt after them.
  const std::string file = ReadFile("RECEIPT.ZDH");
  EXPECT_LT(file.find("Listing fleets"), file.find("\r\nReceipt:\r\n"));

  // The mission's speed reached the game.
  const std::vector<zdtest::DumpRecord> fleets = game.Dump("fleet");
  bool found = false;
  for (const zdtest::DumpRecord& f : fleets) {
    if (f.Int("n") != 11) continue;
    found = true;
    EXPECT_EQ(f.Int("mission"), 3);
    EXPECT_EQ(f.Int("speed"), 6);
  }
  EXPECT_TRUE(found);

  // The receipt changes nothing of the database but what the orders cleared: the refused
  // unload and load stay cleared, so a rerun never gives them twice.
  ClearTables();
  LoadBase();
  EXPECT_EQ(+Fleets[9].UnloadTT, 0);
  EXPECT_EQ(+Fleets[10].LoadTT, 0);
  EXPECT_EQ(ReadFile("DATABASE.ZDH").size(), before.size());
}

// A turn the game takes whole; its receipt is kept beside the year's turn.
TEST(Receipt, ACleanTurnIsAllTakenAndKept) {
  zdtest::ScratchDir dir;
  SimGame game;
  zdtest::EveryKindTables(/*detachedRoe=*/true);
  SaveBase();
  // The input phase's entry for the year.
  std::filesystem::create_directories("history/3012");
  zdtest::WriteFile("history/3012/DATABASE.ZDH.gz", "");

  OutputRun run = zdtest::RunOutput(game);
  EXPECT_EQ(run.status, 0) << run.screen;
  const std::vector<std::string> lines = ReceiptLines();
  EXPECT_TRUE(NotTaken(lines).empty());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "All 14 orders taken.");
  EXPECT_NE(run.screen.find("All 14 orders taken.\r\n"), std::string::npos);
  EXPECT_EQ(SimGame::Shell("zcat history/3012/RECEIPT.ZDH.gz"), ReadFile("RECEIPT.ZDH"));
}

// After the line dropped at the first detach, the rerun's receipt judges every order of the
// year: the load, the unload and the first detach that the first run gave, and the rerun's.
// The line cut the first detach's dialogue before the game said the new fleet's number.
TEST(Receipt, ARerunJudgesTheOrdersOfTheCutOffRunToo) {
  zdtest::ScratchDir dir;
  SimGame game;
  zdtest::EveryKindTables(/*detachedRoe=*/false);
  SaveBase();
  OutputRun cut = zdtest::RunDropped(game, 11);
  ASSERT_EQ(cut.game, 4) << "the game did not drop the line";
  std::vector<std::string> lines;
  EXPECT_FALSE(ReadReceiptLines(lines)) << "the cut phase wrote a receipt";

  OutputRun rerun = zdtest::RunOutput(game);
  EXPECT_EQ(rerun.status, 0) << rerun.screen;
  lines = ReceiptLines();
  EXPECT_TRUE(NotTaken(lines).empty()) << ::testing::PrintToString(lines);
  // The game's list shows the first detach's new fleet, whose number the line cut off.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Fleet 3: detach 2 destroyers, ROE 6, as a new fleet: the game made it "
                       "fleet 7, a number the phase could not read; the next input phase brings "
                       "it into the database.",
                       "Build orders of 2 worlds not checked: the game's lists read back do not "
                       "show build queues.",
                       "All 14 orders taken."}));
}

// ESC while the lists are read back skips the receipt; the phase ends as it did without one.
TEST(Receipt, EscDuringTheReadBackSkipsIt) {
  zdtest::ScratchDir dir;
  SimGame game;
  zdtest::WriteConfig();
  zdtest::Turn turn = zdtest::EveryKind();
  turn.WriteState();
  turn.ToTables();
  NewRate = 25;  // the status report is read back first, and ends at the main command prompt
  SaveBase();
  const std::string before = ReadFile("DATABASE.ZDH");

  // The game's text comes slowly enough for ESC to come during the status report; the game
  // then goes back to its main command prompt by itself, where the phase leaves it.
  ASSERT_TRUE(game.Serve("--chunk 2 --gap-ms 10"));
  auto driver = game.StartDriver("output");
  driver->Type(" ");
  ASSERT_TRUE(driver->WaitForOutput("Reading the game's lists back", 120000)) << driver->Output();
  driver->Type(std::string(1, zdtest::Esc));
  ASSERT_TRUE(driver->WaitForOutput(zdtest::EndScreen, 120000)) << driver->Output();
  driver->Type(std::string(1, zdtest::Esc));
  EXPECT_EQ(driver->Wait(60000), 0);
  const std::string screen = driver->Output();
  EXPECT_NE(screen.find("Receipt skipped.\r\n"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("orders taken"), std::string::npos);
  EXPECT_EQ(game.EndSession(), 0);  // the player left the game
  EXPECT_EQ(ReceiptLines(), std::vector<std::string>{"Receipt skipped."});
  EXPECT_EQ(ReadFile("DATABASE.ZDH"), before);
  EXPECT_EQ(game.Dump("game")[0].Int("taxrate"), 25);
}

// The line drops just after an order the game refused (its words came, the unload was cleared
// as given); the rerun does not give the unload again, and its receipt still names it, in the
// game's own words. GIVEN.ZDH holds the year's orders through the cut, and is kept with the
// receipt beside the year's turn.
TEST(Receipt, ARefusalOfACutOffRunIsInTheRerunsReceipt) {
  zdtest::ScratchDir dir;
  SimGame game;
  zdtest::WriteConfig();
  zdtest::Turn turn;
  turn.planets = {{10, 12, "Praora IV", zdtest::Me, 100, 200, 10, {}}, {2, 2, "Corane", 2, 10, 0, 27, {}}};
  turn.fleets = {
      {1, 2, 2, 1, {3, 0, 1, 0, 0, 0, 0}, 4, 5},    // at Corane, not the player's
      {2, 10, 12, 1, {0, 0, 2, 0, 0, 0, 0}, 4, 5},
  };
  turn.WriteState();
  turn.ToTables();
  Fleets[1].UnloadTT = 3;
  Fleets[2].Status = RevisedMission;
  Fleets[2].Mission = 3;
  Fleets[2].XDest = 14;
  Fleets[2].YDest = 14;
  SaveBase();
  std::filesystem::create_directories("history/3012");
  zdtest::WriteFile("history/3012/DATABASE.ZDH.gz", "");

  OutputRun cut = zdtest::RunDropped(game, 1);  // right after the mission, the game's first order taken
  ASSERT_EQ(cut.game, 4) << "the game did not drop the line";
  std::vector<std::string> lines;
  EXPECT_FALSE(ReadReceiptLines(lines)) << "the cut phase wrote a receipt";
  const std::string given = ReadFile("GIVEN.ZDH");
  EXPECT_NE(given.find("answer Fleet 1 is not at one of your worlds.\r\n"), std::string::npos) << given;

  OutputRun rerun = zdtest::RunOutput(game);
  EXPECT_EQ(rerun.status, 2) << rerun.screen;
  EXPECT_EQ(rerun.received.find("u; 1;"), std::string::npos) << "the unload given twice";
  lines = ReceiptLines();
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Not taken: Fleet 1: unload 3 troop transports; the game said \"Fleet 1 is "
                       "not at one of your worlds.\"; its list shows 3 full, 0 empty",
                       "2 of 3 orders taken."}));  // the mission and its speed taken
  EXPECT_EQ(SimGame::Shell("zcat history/3012/GIVEN.ZDH.gz"), ReadFile("GIVEN.ZDH"));
  EXPECT_EQ(SimGame::Shell("zcat history/3012/RECEIPT.ZDH.gz"), ReadFile("RECEIPT.ZDH"));
}

// A number the builder's readers cannot take in the lists read back (starbase 201): the receipt
// is skipped in the readers' own words, and the phase leaves the game as usual.
TEST(Receipt, AListTheReadersCannotTakeSkipsTheReceipt) {
  zdtest::ScratchDir dir;
  SimGame game;
  zdtest::WriteConfig();
  zdtest::Turn turn;
  turn.planets = {{10, 12, "Praora IV", zdtest::Me, 100, 200, 10, {}}};
  turn.fleets = {{1, 10, 12, 1, {0, 0, 2, 0, 0, 0, 0}, 4, 5}};
  turn.starbases = {{1, 10, 12}};
  turn.ToTables();
  Fleets[1].Status = RevisedROE;
  Fleets[1].ROE = 8;
  SaveBase();
  turn.starbases.push_back({201, 4, 4});  // in the game's list only
  turn.WriteState();

  OutputRun run = zdtest::RunOutput(game);
  EXPECT_EQ(run.status, 0) << run.screen;
  EXPECT_EQ(run.game, 0) << "the phase did not leave the game";
  EXPECT_EQ(run.screen.find("Abnormal program termination"), std::string::npos) << run.screen;
  EXPECT_NE(run.screen.find(zdtest::EndScreen), std::string::npos) << run.screen;
  EXPECT_EQ(ReceiptLines(), (std::vector<std::string>{
                                "Receipt skipped: the game's lists could not be read (More "
                                "starbases in file than maximum allowed)."}));
}

// zdhinout receipt: 3 and what to do when there is no RECEIPT.ZDH, or one without a receipt.
TEST(Receipt, TheReceiptCommandWithoutAReceipt) {
  zdtest::ScratchDir dir;
  zdtest::RunResult none = zdtest::RunProgram(SimGame::Bin("zdhinout"), "receipt", "");
  EXPECT_EQ(none.status, 3);
  EXPECT_EQ(none.err, "zdhinout receipt: no RECEIPT.ZDH here: run the output phase first.\n");
  zdtest::WriteFile("RECEIPT.ZDH", "Listing fleets\r\n");  // an output phase cut off
  zdtest::RunResult cut = zdtest::RunProgram(SimGame::Bin("zdhinout"), "receipt", "");
  EXPECT_EQ(cut.status, 3);
  EXPECT_EQ(cut.err, "zdhinout receipt: RECEIPT.ZDH holds no receipt: run the output phase first.\n");
}

}  // namespace
