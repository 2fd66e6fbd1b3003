// The preview of the output phase against the phase itself: what the preview says the phase
// types is what the simulated game receives from the phase, for a turn with orders of every
// kind and for the rerun after an interrupted phase. The preview writes no file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "errorexit_throws.h"
#include "everykind.h"
#include "keystrokes.h"
#include "orderplan.h"
#include "previewtext.h"
#include "process.h"
#include "run.h"
#include "turn.h"

namespace {

using zdtest::OutputRun;
using zdtest::ReadFile;
using zdtest::SimGame;

// Every file of the directory with its bytes.
std::map<std::string, std::string> Files() {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator("."))
    files[e.path().filename().string()] = ReadFile(e.path().string());
  return files;
}

// zdhinout preview (with `args`), checked to leave every file as it was.
zdtest::RunResult Preview(const std::string& args = "") {
  const auto before = Files();
  zdtest::RunResult r = zdtest::RunProgram(SimGame::Bin("zdhinout"), ("preview " + args), "");
  EXPECT_EQ(Files(), before) << "the preview changed a file";
  return r;
}

// The keys of every step of the JSON document, read by a JSON parser of its own.
std::string JsonKeys(const std::string& json) {
  zdtest::WriteFile(".json", json);
  std::string keys = SimGame::Shell(
      "python3 -c 'import json,sys; d=json.load(open(\".json\")); "
      "sys.stdout.write(\"\".join(o[\"keys\"] for o in d[\"orders\"]))'");
  std::remove(".json");
  return keys;
}

// kind|subject|words|order of every step of the JSON document, one a line.
std::string JsonSteps(const std::string& json) {
  zdtest::WriteFile(".json", json);
  std::string steps = SimGame::Shell(
      "python3 -c 'import json,sys; d=json.load(open(\".json\")); "
      "sys.stdout.write(\"\".join(\"%s|%s|%s|%d\\n\" % (o[\"kind\"], o[\"subject\"], o[\"words\"], "
      "o[\"order\"]) for o in d[\"orders\"]))'");
  std::remove(".json");
  return steps;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// The turn of every kind as the planner leaves it: the report lines the builder counted (the
// game holds two reports), and fleet 4's new speed within the game's maximum for it.
void EveryKindDatabase(bool detachedRoe) {
  zdtest::WriteConfig();
  zdtest::Turn turn = zdtest::EveryKind();
  turn.WriteState();
  turn.ToTables();
  zdtest::EveryKindOrders(detachedRoe);
  NumReptLines = 2;
  Fleets[4].Speed = 4;
  SaveBase();
}

// The other answers to the game's questions: one world (the game does not ask which), a fleet
// without the firepower for an ROE, a join elsewhere (the merge question), a guard far away
// (the ROE question), a new fleet's own mission under the number the game gives it.
void OtherAnswersDatabase() {
  zdtest::WriteConfig();
  zdtest::Turn turn;
  turn.planets = {
      {10, 12, "Praora IV", zdtest::Me, 100, 200, 10, {0, 0, 2, 0, 0, 0, 0, 0, 0}},
      {3, 3, "Corane", 2, 10, 0, 27, {}},
  };
  turn.fleets = {
      {1, 10, 12, 1, {0, 0, 2, 0, 0, 1, 0}, 5, 5},
      {2, 10, 12, 1, {0, 0, 0, 0, 0, 2, 0}, 6, 5},  // scouts go at 6 at most
      {3, 4, 4, 1, {0, 0, 0, 1, 0, 0, 0}, 4, 5},
  };
  turn.starbases = {{1, 10, 12}};
  turn.WriteState();
  turn.ToTables();
  Planets[1].Status = 1;
  Planets[1].Available = 30;
  std::fill(std::begin(Planets[1].Builds), std::end(Planets[1].Builds), 0);
  Planets[1].Builds[BuildDD] = 1;
  int made = zdtest::AddDetached(1, {0, 0, 1, 0, 0, 0, 0}, 3);
  Fleets[made].Status = RevisedMission;
  Fleets[made].Mission = 1;
  Fleets[made].XDest = 12;
  Fleets[made].YDest = 12;
  Fleets[2].Status = RevisedMission | RevisedROE;
  Fleets[2].Mission = 13;
  Fleets[2].JoinTo = 3;
  Fleets[2].ROE = 4;
  Fleets[3].Status = RevisedMission | RevisedSpeed;
  Fleets[3].Mission = 4;
  Fleets[3].JoinTo = 1;
  Fleets[3].Speed = 3;
  SaveBase();
}

TEST(Preview, SaysKeystrokeForKeystrokeWhatTheGameReceivesFromThePhase) {
  struct Case {
    const char* name;
    void (*database)();
    int orders;
    int status;  // the phase's: 2 when the receipt finds an order not taken
  };
  const Case cases[] = {
      {"orders of every kind", [] { EveryKindDatabase(/*detachedRoe=*/true); }, 17, 0},
      // Fleet 2 lacks the firepower for its ROE.
      {"the other answers", OtherAnswersDatabase, 10, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zdtest::ScratchDir dir;
    SimGame game;
    c.database();

    zdtest::RunResult json = Preview("--json");
    ASSERT_EQ(json.status, 0) << json.out;
    zdtest::RunResult text = Preview();
    ASSERT_EQ(text.status, 0) << text.out;
    EXPECT_EQ(zdtest::RunProgram(SimGame::Bin("zdhout"), "--preview", "").out, text.out);
    ClearTables();
    LoadBase();
    const OrderPlan plan = PlanOrders();

    OutputRun run = zdtest::RunOutput(game);
    ASSERT_EQ(run.status, c.status) << run.screen;
    ASSERT_FALSE(run.received.empty());
    EXPECT_EQ(JsonKeys(json.out), run.received);

    // The lines a player reads: the same keys, and the count of every byte the game received.
    std::string shown;
    for (const Step& s : plan.steps) shown += ShownKeys(s.keys);
    std::string received;
    for (char c : run.received) received += c == '\r' ? std::string("<CR>") : std::string(1, c);
    EXPECT_EQ(shown, received);
    EXPECT_EQ(plan.keystrokes, static_cast<long>(run.received.size()));
    EXPECT_EQ(plan.orders, c.orders);
    EXPECT_EQ(text.out, "Orders of DATABASE.ZDH for 3012, as the output phase sends them:\n\n" +
                            Lines(PreviewLines(plan)));
    EXPECT_NE(text.out.find("\n" + std::to_string(c.orders) + " orders, " +
                            std::to_string(run.received.size()) + " keystrokes, at least "),
              std::string::npos)
        << text.out;
    // The JSON document names each step as the lines do.
    std::string named;
    for (const Step& s : plan.steps)
      named += std::string(KindName(s.kind)) + "|" + s.subject + "|" + s.words + "|" + (s.order ? "1" : "0") + "\n";
    EXPECT_EQ(JsonSteps(json.out), named);
  }
}

// Orders that change nothing in the game are not orders.
TEST(Preview, APlanWithoutOrdersSaysSo) {
  struct Case {
    const char* name;
    void (*plan)();
  };
  const Case cases[] = {
      {"nothing planned", [] {}},
      {"a world without points to spend", [] {
         Planets[1].Status = 1;
         Planets[1].Available = 1;
         Planets[1].Builds[BuildArmy] = 4;
       }},
      {"a starbase without a move", [] { Starbases[1].Mission = 0; }},
      {"a fleet the game does not know", [] {
         Fleets[1].ZDFleet = 0;
         Fleets[1].LoadTT = 2;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zdtest::ScratchDir dir;
    zdtest::WriteConfig();
    zdtest::EveryKind().ToTables();
    c.plan();
    SaveBase();
    zdtest::RunResult r = Preview();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "No orders to send.\n");
    zdtest::RunResult json = Preview("--json");
    EXPECT_NE(json.out.find("\"orderCount\": 0,"), std::string::npos) << json.out;
  }
}

// After the line dropped at the first detach, the preview of the database leaves out the
// orders the game took that must not be given twice, and says what the rerun then types.
TEST(Preview, AfterAnInterruptedPhaseOnlyTheOrdersStillToGiveAreShown) {
  zdtest::ScratchDir dir;
  SimGame game;
  EveryKindDatabase(/*detachedRoe=*/false);
  OutputRun cut = zdtest::RunDropped(game, 11);  // after the first detach
  ASSERT_EQ(cut.game, 4) << "the game did not drop the line";

  zdtest::RunResult text = Preview();
  ASSERT_EQ(text.status, 0) << text.out;
  for (const char* gone : {"Fleet 1: load", "Fleet 2: unload", "Fleet 3: detach 2 destroyers"})
    EXPECT_EQ(text.out.find(gone), std::string::npos) << gone << "\n" << text.out;
  for (const char* left : {"Tax rate: 25", "Praora IV at 10,12: build 3 armies, 1 starbase",
                           "Fleet 2: move to 7,7", "Fleet 3: detach 1 scout", "Fleet 4: speed 4",
                           "Fleet 6: join fleet 1", "Starbase 2: halt"})
    EXPECT_NE(text.out.find(left), std::string::npos) << left << "\n" << text.out;

  // From the fleet commands on, the rerun types what the preview said. (Before them the first
  // run changed what the game asks: its reports are deleted, a cleared queue is empty; the
  // pages of the lists read back for the receipt are the game's own.)
  const std::string keys = JsonKeys(Preview("--json").out);
  OutputRun rerun = zdtest::RunOutput(game);
  ASSERT_EQ(rerun.status, 0) << rerun.screen;
  const std::string fleets = "q; f\r";
  ASSERT_NE(keys.find(fleets), std::string::npos);
  ASSERT_NE(rerun.received.find(fleets), std::string::npos);
  auto orders = [&](const std::string& k) {
    const std::size_t from = k.find(fleets);
    return k.substr(from, k.find("g; p; q\r", from) - from);
  };
  EXPECT_EQ(orders(keys), orders(rerun.received));
}

TEST(Preview, ADamagedDatabaseEndsItAsItEndsThePhase) {
  struct Case {
    const char* name;
    const char* database;  // nullptr: no file
  };
  const Case cases[] = {
      {"no database", nullptr},
      {"not a database", "hello\n"},
      {"damaged header", "ZDHELP 1 #4 3 x\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zdtest::ScratchDir dir;
    if (c.database) zdtest::WriteFile("DATABASE.ZDH", c.database);
    // The phase's own message, after the key of its start screen and one to end.
    zdtest::WriteConfig();
    zdtest::RunResult phase = zdtest::RunProgram(SimGame::Bin("zdhinout"), "output", "  ");
    ASSERT_EQ(phase.status, 3);
    std::size_t end = phase.out.find("\nPress any key to exit.\n");
    ASSERT_NE(end, std::string::npos) << phase.out;
    std::string message = phase.out.substr(phase.out.rfind('\n', end - 1) + 1, end - phase.out.rfind('\n', end - 1) - 1);
    std::filesystem::remove("CONFIG.ZDH");  // the preview must not write one

    // Standard input a pipe that stays open: no key is ever pressed.
    zdtest::Child preview;
    ASSERT_TRUE(preview.Start({SimGame::Bin("zdhinout"), "preview"}, ""));
    EXPECT_EQ(preview.Wait(20000), 3);
    EXPECT_EQ(preview.Output().rfind(message + "\nPress any key to exit.\n", 0), 0u) << preview.Output();
    EXPECT_FALSE(std::filesystem::exists("CONFIG.ZDH"));
  }
}

TEST(Preview, TakesOnlyJsonAfterIt) {
  zdtest::ScratchDir dir;
  zdtest::WriteConfig();
  zdtest::EveryKind().ToTables();
  SaveBase();
  zdtest::RunResult r = Preview("--color");
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("zdhinout preview: unknown argument '--color'\nUsage: zdhinout preview [--json]\n", 0), 0u)
      << r.err;
}

}  // namespace

namespace {

// The planner previews its working copy: the walk gives the orders to a copy and leaves every
// record as it was, also for a detach an earlier run made, which is no order any more.
TEST(Preview, LeavesTheRecordsAsTheyWere) {
  zdtest::EveryKind().ToTables();
  zdtest::EveryKindOrders(/*detachedRoe=*/true);
  Fleets[7].ZDFleet = 9;  // the first detach of fleet 3 was made in an interrupted run
  const std::vector<FLEETS> fleets(Fleets, Fleets + FleetSlots);
  const std::vector<STARBASES> bases(Starbases, Starbases + StarbaseSlots);
  const int16_t numFleets = NumFleets;

  const OrderPlan plan = PlanOrders();
  EXPECT_EQ(std::memcmp(fleets.data(), Fleets, sizeof(FLEETS) * FleetSlots), 0);
  EXPECT_EQ(std::memcmp(bases.data(), Starbases, sizeof(STARBASES) * StarbaseSlots), 0);
  EXPECT_EQ(NumFleets, numFleets);
  EXPECT_EQ(PlanOrders().steps.size(), plan.steps.size());

  int made = 0, detaches = 0;
  for (const Step& s : plan.steps) {
    if (s.words.find("detach of fleet 9 made in an earlier run") != std::string::npos) {
      ++made;
      EXPECT_FALSE(s.order);
      EXPECT_EQ(s.keys, "\r");
    }
    if (s.kind == OrderKind::Detach) ++detaches;
  }
  EXPECT_EQ(made, 1);
  EXPECT_EQ(detaches, 1);
  EXPECT_EQ(plan.orders, 16);  // fleet 2's mission and its speed among them
}

}  // namespace

namespace {

// What scripts/previewmatch.py says of the bytes the game received against the preview's JSON
// document, and "status=N", its exit status.
std::string Matched(const std::string& json, const std::string& received) {
  zdtest::WriteFile("preview.json", json);
  zdtest::WriteFile("received", received);
  return SimGame::Shell("python3 " + std::string(ZDTEST_SOURCE_DIR) +
                        "/scripts/previewmatch.py preview.json received 2>&1; echo status=$?");
}

// Every mission code with its own questions, and a new fleet with a mission and a speed.
void EveryMissionDatabase() {
  const int made = zdtest::EveryMissionTables();
  Fleets[made].Status = RevisedMission | RevisedSpeed;
  Fleets[made].Mission = 1;
  Fleets[made].XDest = 12;
  Fleets[made].YDest = 12;
  Fleets[made].Speed = 3;
  SaveBase();
}

struct GameAsks {
  const char* name;
  void (*database)();
  const char* switches;  // how the game asks
};

std::ostream& operator<<(std::ostream& out, const GameAsks& c) { return out << c.name; }

class Agreement : public ::testing::TestWithParam<GameAsks> {};

// Whatever the game asks, the bytes it receives from the phase are one way through the steps
// the preview states: each step's dialogue, its questions answered as the game asked them.
TEST_P(Agreement, TheGameReceivesOneWayThroughThePreviewsDialogues) {
  const GameAsks& c = GetParam();
  zdtest::ScratchDir dir;
  SimGame game;
  c.database();
  zdtest::RunResult json = Preview("--json");
  ASSERT_EQ(json.status, 0) << json.out;
  OutputRun run = zdtest::RunOutput(game, c.switches);
  ASSERT_NE(run.status, -1) << run.screen;
  ASSERT_NE(run.screen.find(zdtest::EndScreen), std::string::npos) << run.screen;
  const std::string said = Matched(json.out, run.received);
  EXPECT_NE(said.find("status=0"), std::string::npos) << said << "\n" << run.screen;

  // The questions state their answers, never every combination of them.
  const std::string most = SimGame::Shell(
      "python3 -c 'import json; d=json.load(open(\"preview.json\"))\n"
      "def q(ps):\n"
      "  for p in ps:\n"
      "    if isinstance(p, dict) and \"question\" in p:\n"
      "      yield len(p[\"answers\"])\n"
      "      for a in p[\"answers\"]: yield from q(a[\"then\"])\n"
      "print(max([n for o in d[\"orders\"] for n in q(o[\"dialogue\"])] + [0]))'");
  EXPECT_LE(std::stoi(most), 8) << most;
}

INSTANTIATE_TEST_SUITE_P(
    HowTheGameAsks, Agreement,
    ::testing::Values(
        GameAsks{"usual", [] { EveryKindDatabase(true); }, ""},
        GameAsks{"viewFirstNoNotices", [] { EveryKindDatabase(true); }, "--view-first --notices none"},
        GameAsks{"messagesAndAWorld", [] { EveryKindDatabase(true); }, "--notices messages --world"},
        GameAsks{"nonstopLists", [] { EveryKindDatabase(true); }, "--paging nonstop"},
        GameAsks{"everyFurtherQuestion", [] { EveryKindDatabase(true); },
                 "--abort-prompts 2 --summary-mismatch 1 --mission-speed --detach-confirm --detach-speed"},
        GameAsks{"otherAnswers", OtherAnswersDatabase, ""},
        GameAsks{"everyMission", EveryMissionDatabase, ""},
        GameAsks{"homeLostAndNoFleetNumber", EveryMissionDatabase, "--home-lost --bad-fleet-number"},
        GameAsks{"missionSpeeds", EveryMissionDatabase, "--mission-speed --no-starbases"}),
    [](const ::testing::TestParamInfo<GameAsks>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The game knows a fleet the database does not (fleet 9): it numbers the new fleet 10, not 3
// as the plan expects, and the new fleet's own orders are typed under the game's number.
TEST(Agreement, ANewFleetsOrdersGoUnderTheNumberTheGameGaveIt) {
  zdtest::ScratchDir dir;
  zdtest::WriteConfig();
  SimGame game;
  zdtest::Turn turn;
  turn.planets = {{10, 12, "Praora IV", zdtest::Me, 100, 200, 10, {}}};
  turn.fleets = {{1, 10, 12, 1, {0, 0, 3, 0, 0, 0, 0}}, {2, 4, 4, 0, {0, 0, 0, 0, 0, 1, 0}},
                 {9, 2, 2, 0, {0, 0, 0, 0, 0, 1, 0}}};
  turn.WriteState();
  turn.ToTables();
  Fleets[9] = FLEETS{};
  NumFleets = 2;
  const int made = zdtest::AddDetached(1, {0, 0, 1, 0, 0, 0, 0}, 5);
  Fleets[made].Status = RevisedMission | RevisedROE;
  Fleets[made].Mission = 1;
  Fleets[made].XDest = 12;
  Fleets[made].YDest = 12;
  Fleets[made].ROE = 3;
  SaveBase();

  zdtest::RunResult json = Preview("--json");
  ASSERT_EQ(json.status, 0) << json.out;
  ASSERT_NE(json.out.find("(the game numbers it, 3 expected)"), std::string::npos) << json.out;
  OutputRun run = zdtest::RunOutput(game);
  ASSERT_EQ(run.status, 0) << run.screen;
  EXPECT_NE(run.received.find("o; 10; 1; 12; 12; "), std::string::npos) << run.received;
  EXPECT_NE(run.received.find("c; r; 10\r3\r"), std::string::npos) << run.received;
  EXPECT_EQ(run.received.find("o; 3; "), std::string::npos) << run.received;
  const std::string said = Matched(json.out, run.received);
  EXPECT_NE(said.find("status=0"), std::string::npos) << said;
  // The database has the game's number for the new fleet.
  ClearTables();
  LoadBase();
  EXPECT_EQ(Fleets[made].ZDFleet, 10);
}

}  // namespace
