// zdhproxy --call end to end, with nobody at the keyboard (its own session, standard input from
// /dev/null, no display): a whole turn by call scripts against zdsim's own telnet BBS and
// against GNU inetutils telnetd in front of zdsim, an expect that never comes, and a phase
// whose wait never sees its prompt.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "errorexit_throws.h"
#include "gamecheck.h"
#include "gateway.h"
#include "receiptlines.h"
#include "scratch.h"
#include "simgame.h"
#include "turn.h"
#include "zdcomm.h"

namespace {

using zdtest::Child;
using zdtest::ReadFile;
using zdtest::SimGame;
using zdtest::TurnScript;

constexpr const char* kTelnetd = "/usr/sbin/telnetd";
constexpr const char* kSocat = "/usr/bin/socat";

void WriteConfig() { zdtest::WriteFile("CONFIG.ZDH", "1 2 0 3000 0 3000"); }

// zdhproxy as cron runs it: a session of its own, no terminal, no display.
std::unique_ptr<Child> CallUnattended(const std::vector<std::string>& args) {
  auto c = std::make_unique<Child>();
  std::vector<std::string> argv = {"/bin/sh", "-c",
                                   "unset DISPLAY WAYLAND_DISPLAY; exec setsid \"$0\" \"$@\" </dev/null",
                                   SimGame::Bin("zdhproxy")};
  argv.insert(argv.end(), args.begin(), args.end());
  c->Start(argv, "", {"LC_ALL=C.UTF-8"});
  return c;
}

// A BBS in front of the game of game.zds: zdsim's own telnet BBS, or inetutils telnetd (started
// for each call by socat) running zdsim's BBS on its pty.
class Bbs {
 public:
  enum class Kind { Zdsim, Telnetd };
  explicit Bbs(Kind kind) : kind_(kind) {}

  bool Start() {
    server_ = std::make_unique<Child>();
    if (kind_ == Kind::Zdsim) {
      if (!server_->Start({SimGame::Bin("zdsim"), "serve", "game.zds", "--tcp", "0", "--telnet", "--sessions", "0",
                           "--transcript", "session.log"},
                          "") ||
          !server_->WaitForOutput("\n", 20000))
        return false;
      std::string first = server_->Output().substr(0, server_->Output().find('\n'));
      if (first.rfind("tcp:", 0) != 0) return false;
      address_ = first.substr(4);
      return true;
    }
    const std::string dir = std::filesystem::current_path().string();
    zdtest::WriteFile("door.sh", "#!/bin/sh\nexec " + SimGame::Bin("zdsim") + " serve " + dir +
                                     "/game.zds --stdio --bbs --transcript " + dir + "/session.log\n");
    chmod("door.sh", 0755);
    if (!server_->Start({kSocat, "-d", "-d", "TCP-LISTEN:0,bind=127.0.0.1,reuseaddr,fork",
                         std::string("EXEC:") + kTelnetd + " -h -E " + dir + "/door.sh"},
                        "") ||
        !server_->WaitForOutput("listening on", 20000) || !server_->WaitForOutput("\n", 5000))
      return false;
    std::string out = server_->Output();
    std::size_t at = out.find("listening on AF=2 ");
    if (at == std::string::npos) return false;
    at += 18;
    address_ = out.substr(at, out.find_first_of("\r\n", at) - at);
    return true;
  }
  const std::string& Address() const { return address_; }

 private:
  Kind kind_;
  std::unique_ptr<Child> server_;
  std::string address_;
};

struct Turn {
  const char* name;
  Bbs::Kind kind;
};

void PrintTo(const Turn& t, std::ostream* os) { *os << t.name; }

class WholeTurn : public ::testing::TestWithParam<Turn> {};

TEST_P(WholeTurn, InputPlanningOutputWithNobodyAtTheKeyboard) {
  if (GetParam().kind == Bbs::Kind::Telnetd && (access(kTelnetd, X_OK) != 0 || access(kSocat, X_OK) != 0))
    GTEST_SKIP() << "needs inetutils-telnetd and socat";
  zdtest::ScratchDir dir;
  WriteConfig();
  SimGame game("--seed 5");
  Bbs bbs(GetParam().kind);
  ASSERT_TRUE(bbs.Start());
  zdtest::WriteFile("input.zdc", TurnScript("input"));
  zdtest::WriteFile("output.zdc", TurnScript("output"));

  auto in = CallUnattended({"--call", "input.zdc", "--log", "call.log", bbs.Address()});
  ASSERT_EQ(in->Wait(300000), 0) << in->Output() << ReadFile("call.log");
  zdtest::ExpectDatabaseHoldsTheGame(game);
  std::string log = ReadFile("call.log");
  EXPECT_NE(log.find("Welcome aboard, Bob."), std::string::npos) << log;
  EXPECT_NE(log.find("[zdhproxy] Running the input phase with nobody at the keyboard."), std::string::npos) << log;
  EXPECT_NE(log.find("[zdhproxy] The input phase ended (status 0)."), std::string::npos) << log;
  EXPECT_NE(log.find("[zdhproxy] The call script ran to its end."), std::string::npos) << log;
  EXPECT_EQ(log.find('\x1b'), std::string::npos) << "plain text, no escape sequences";
  EXPECT_EQ(log.find('\r'), std::string::npos);
  EXPECT_NE(log.find("\u2554\u2550\u2550"), std::string::npos) << "the banner's box, as UTF-8";
  EXPECT_EQ(in->Output().find("Hit ENTER to begin."), std::string::npos) << "the BBS goes to the log only";

  zdtest::TurnPlan plan = zdtest::PlanTheTurn(game);
  ASSERT_GT(plan.fleet, 0);

  auto out = CallUnattended({"--call", "output.zdc", "--log", "call.log", bbs.Address()});
  ASSERT_EQ(out->Wait(300000), 0) << out->Output() << ReadFile("call.log");
  log = ReadFile("call.log");
  EXPECT_NE(log.find("Nobody is at the keyboard: no special commands this time."), std::string::npos) << log;
  EXPECT_NE(log.find("[zdhproxy] The output phase ended (status 0)."), std::string::npos) << log;
  // Every order taken: nothing of the receipt for cron to mail.
  EXPECT_EQ(out->Output().find("orders taken."), std::string::npos) << out->Output();
  EXPECT_EQ(out->Output().find("Not taken: "), std::string::npos) << out->Output();
  EXPECT_EQ(zdtest::PlanMissing(game, plan), "") << SimGame::Shell(SimGame::Bin("zdsim") + " dump game.zds");
}

INSTANTIATE_TEST_SUITE_P(Bbses, WholeTurn,
                         ::testing::Values(Turn{"ZdsimTelnetBbs", Bbs::Kind::Zdsim},
                                           Turn{"InetutilsTelnetd", Bbs::Kind::Telnetd}),
                         [](const auto& info) { return std::string(info.param.name); });

// The output phase's receipt names an order the game refused (status 2): the phase did its work,
// so the script goes on to log off, and the call ends with 2. The receipt's line of the order
// not taken and its totals go to standard error as well as to the log, for cron's mail.
TEST(CallScript, AnOrderTheGameRefusedEndsTheCallWithTheReceiptsStatusAfterTheScript) {
  zdtest::ScratchDir dir;
  WriteConfig();
  SimGame game("--seed 5");
  Bbs bbs(Bbs::Kind::Zdsim);
  ASSERT_TRUE(bbs.Start());
  zdtest::WriteFile("input.zdc", TurnScript("input"));
  zdtest::WriteFile("output.zdc", TurnScript("output"));
  auto in = CallUnattended({"--call", "input.zdc", "--log", "call.log", bbs.Address()});
  ASSERT_EQ(in->Wait(300000), 0) << in->Output() << ReadFile("call.log");

  ClearTables();
  LoadBase();
  int sb = 0;
  for (int i = 1; i <= NumStarbases && sb == 0; ++i)
    if (Starbases[i].XCord != 0) sb = i;
  ASSERT_GT(sb, 0) << "the game has no starbase";
  Starbases[sb].Mission = 1;  // a move off the map
  Starbases[sb].XDest = MaxXCord + 3;
  Starbases[sb].YDest = MaxYCord + 3;
  SaveBase();

  auto out = CallUnattended({"--call", "output.zdc", "--log", "out.log", bbs.Address()});
  EXPECT_EQ(out->Wait(300000), 2) << out->Output() << ReadFile("out.log");
  const std::string log = ReadFile("out.log");
  EXPECT_NE(log.find("Not taken: Starbase "), std::string::npos) << log;
  EXPECT_NE(log.find("[zdhproxy] The output phase ended (status 2)"), std::string::npos) << log;
  EXPECT_NE(log.find("[zdhproxy] The call script ran to its end."), std::string::npos) << log;
  const std::string told = out->Output();
  const std::size_t notTaken = told.find("Not taken: Starbase " + std::to_string(sb) + ": move to ");
  ASSERT_NE(notTaken, std::string::npos) << told;
  EXPECT_EQ(notTaken == 0 || told[notTaken - 1] == '\n', true) << told;
  EXPECT_NE(told.find(" of 1 order taken.\n"), std::string::npos) << told;
  EXPECT_EQ(told.find("Hit ENTER to begin."), std::string::npos) << "the BBS goes to the log only";
  std::vector<std::string> receipt;
  ASSERT_TRUE(ReadReceiptLines(receipt));
  EXPECT_NE(told.find(receipt.back() + "\n"), std::string::npos) << told;
}

// A number the builder's readers cannot take in the lists read back (a starbase 201 that the
// game lists only after the input phase): the receipt is skipped in the readers' words, the
// phase leaves the game, and the call goes on to its script's end.
TEST(CallScript, AListTheReadersCannotTakeSkipsTheReceiptAndTheCallGoesOn) {
  zdtest::ScratchDir dir;
  WriteConfig();
  SimGame game("--seed 5");
  Bbs bbs(Bbs::Kind::Zdsim);
  ASSERT_TRUE(bbs.Start());
  zdtest::WriteFile("input.zdc", TurnScript("input"));
  zdtest::WriteFile("output.zdc", TurnScript("output"));
  auto in = CallUnattended({"--call", "input.zdc", "--log", "call.log", bbs.Address()});
  ASSERT_EQ(in->Wait(300000), 0) << in->Output() << ReadFile("call.log");

  ClearTables();
  LoadBase();
  ASSERT_GT(NumFleets, 0);
  Fleets[1].Status |= RevisedROE;  // an order the lists show, so that they are read back
  Fleets[1].ROE = 3;
  SaveBase();
  {
    std::ofstream state("game.zds", std::ios::app);
    state << "starbase n=201 x=4 y=4 dest=4,4 age=1 fighters=10 shields=40 points=0\n";
  }

  auto out = CallUnattended({"--call", "output.zdc", "--log", "out.log", bbs.Address()});
  EXPECT_EQ(out->Wait(300000), 0) << out->Output() << ReadFile("out.log");
  const std::string log = ReadFile("out.log");
  EXPECT_NE(log.find("Receipt skipped: the game's lists could not be read (More starbases in file "
                     "than maximum allowed)."),
            std::string::npos) << log;
  EXPECT_EQ(log.find("Abnormal program termination"), std::string::npos) << log;
  EXPECT_NE(log.find("Returning you back to"), std::string::npos) << log;  // the game left
  EXPECT_NE(log.find("[zdhproxy] The output phase ended (status 0)."), std::string::npos) << log;
  EXPECT_NE(log.find("[zdhproxy] The call script ran to its end."), std::string::npos) << log;
}

// A first output call cut off just after the game refused two orders (a load of a fleet away
// from the player's worlds, the ROE of a fleet that "lacks the firepower"): the BBS hangs up after
// the next order it takes. The rerun call does not load again, and its receipt names both
// refusals in the game's words, on standard error as well as in the log.
TEST(CallScript, TheRerunsReceiptNamesTheRefusalsOfTheCallCutOff) {
  zdtest::ScratchDir dir;
  WriteConfig();
  SimGame game("--seed 5");
  zdtest::WriteFile("input.zdc", TurnScript("input"));
  zdtest::WriteFile("output.zdc", TurnScript("output", 8));
  {
    zdtest::TelnetBbs bbs;
    ASSERT_TRUE(bbs.Start());
    auto in = CallUnattended({"--call", "input.zdc", "--log", "in.log", bbs.Address()});
    ASSERT_EQ(in->Wait(300000), 0) << in->Output() << ReadFile("in.log");
  }
  ClearTables();
  LoadBase();
  // A fleet without warships or empty transports, and a warship's fleet after it.
  int unarmed = 0, armed = 0;
  for (int n = 1; n <= NumFleets && !armed; ++n) {
    const FLEETS& f = Fleets[n];
    const bool warships = f.Units[Destroyer] + f.Units[Cruiser] + f.Units[Battleship] > 0;
    if (!unarmed && !warships && f.Units[EmptyTT] == 0 && f.ZDFleet) unarmed = n;
    else if (unarmed && warships && f.ZDFleet) armed = n;
  }
  ASSERT_TRUE(unarmed && armed) << "the game has no such fleets";
  Fleets[unarmed].LoadTT = 1;
  Fleets[unarmed].Status |= RevisedROE;
  Fleets[unarmed].ROE = 7;
  Fleets[armed].Status |= RevisedROE;
  Fleets[armed].ROE = Fleets[armed].ROE == 2 ? 3 : 2;
  const int roe = Fleets[armed].ROE;
  SaveBase();

  {
    zdtest::TelnetBbs cutting;
    // The game's orders of the call: the reports deleted, the messages deleted, the ROE.
    ASSERT_TRUE(cutting.Start("--drop-after-order 3"));
    auto cut = CallUnattended({"--call", "output.zdc", "--log", "cut.log", cutting.Address()});
    EXPECT_NE(cut->Wait(300000), 0) << cut->Output() << ReadFile("cut.log");
  }
  // The load, which no rerun gives again, is on the disk with the game's answer.
  const std::string cutFleet = "Fleet " + std::to_string(Fleets[unarmed].ZDFleet);
  EXPECT_NE(ReadFile("GIVEN.ZDH").find("words " + cutFleet + ": load 1 troop transport\r\nanswer " +
                                       cutFleet + " "),
            std::string::npos)
      << ReadFile("GIVEN.ZDH") << ReadFile("cut.log");
  std::vector<std::string> lines;
  EXPECT_FALSE(ReadReceiptLines(lines)) << "the cut phase wrote a receipt";

  zdtest::TelnetBbs bbs;
  ASSERT_TRUE(bbs.Start());
  auto out = CallUnattended({"--call", "output.zdc", "--log", "out.log", bbs.Address()});
  EXPECT_EQ(out->Wait(300000), 2) << out->Output() << ReadFile("out.log");
  const std::string fleet = "Fleet " + std::to_string(Fleets[unarmed].ZDFleet);
  int shownRoe = -1;
  for (const zdtest::DumpRecord& f : game.Dump("fleet")) {
    if (f.Int("n") == Fleets[unarmed].ZDFleet) shownRoe = f.Int("roe");
    if (f.Int("n") == Fleets[armed].ZDFleet) EXPECT_EQ(f.Int("roe"), roe);
  }
  // Where the fleet stands decides the game's words for the load.
  const std::string at = Fleets[unarmed].Solar ? "" : " is not at one of your worlds.";
  std::vector<std::string> expected = {
      "Not taken: " + fleet + ": load 1 troop transport; the game said \"" + fleet + at +
          "\"; its list shows " + std::to_string(Fleets[unarmed].Units[FullTT]) + " full, 0 empty",
      "Not taken: " + fleet + ": rules of engagement 7; the game said \"" + fleet +
          " lacks the firepower to fight; it always flees.\"; its list shows ROE " +
          std::to_string(shownRoe),
      "1 of 3 orders taken."};
  ASSERT_TRUE(ReadReceiptLines(lines));
  if (Fleets[unarmed].Solar) {  // at a world, perhaps one of the player's
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("Not taken: " + fleet + ": load 1 troop transport; the game said \"" + fleet, 0), 0u);
    expected[0] = lines[0];
  }
  EXPECT_EQ(lines, expected);
  const std::string told = out->Output();
  for (const std::string& l : expected) EXPECT_NE(told.find(l + "\n"), std::string::npos) << told;
  int roes = 0;
  for (const zdtest::DumpRecord& o : game.Dump("order")) {
    EXPECT_EQ(o.Str("text").find(" load "), std::string::npos) << o.Str("text");
    roes += o.Str("text").find(" roe ") != std::string::npos;
  }
  EXPECT_EQ(roes, 2) << "the ROE the cut-off call gave, and again the rerun's";
}

TEST(CallScript, TheGamesQuestionOnlyThePlayerAnswersGetsReturnUnattended) {
  zdtest::ScratchDir dir;
  WriteConfig();
  SimGame game("--seed 5");
  zdtest::TelnetBbs bbs;
  ASSERT_TRUE(bbs.Start("--world"));
  zdtest::WriteFile("input.zdc", TurnScript("input"));
  auto in = CallUnattended({"--call", "input.zdc", bbs.Address()});
  ASSERT_EQ(in->Wait(300000), 0) << in->Output();
  EXPECT_NE(in->Output().find("that needs a name."), std::string::npos) << in->Output();
  EXPECT_NE(in->Output().find("Nobody is at the keyboard: Return answers the game."), std::string::npos);
  zdtest::ExpectDatabaseHoldsTheGame(game);
}

TEST(CallScript, ThePasswordLineSendsThePasswordCommandsPasswordAndNoLogHoldsIt) {
  zdtest::ScratchDir dir;
  WriteConfig();
  SimGame game;
  zdtest::TelnetBbs bbs;
  ASSERT_TRUE(bbs.Start());
  const std::string secret = "Tr0ub4dor&3";
  zdtest::WriteFile(".pw", secret + "\nnot this line\n");
  zdtest::WriteFile("call.zdc",
                    "expect \"Enter your name:\"\n"
                    "send \"Bob^M\"\n"
                    "expect \"Password:\"\n"
                    "password\n"
                    "expect \"Command:\"\n"
                    "send \"G^M\"\n");
  auto call = CallUnattended({"--call", "call.zdc", "--password-command", "cat .pw", bbs.Address()});
  ASSERT_EQ(call->Wait(60000), 0) << call->Output();
  EXPECT_EQ(bbs.End(), 0);  // the caller said goodbye
  // The BBS's transcript stars what came at its password question: as many as the password's.
  EXPECT_NE(game.Received().find("Bob\r" + std::string(secret.size(), '*') + "\r"), std::string::npos)
      << game.Received();
  EXPECT_EQ(bbs.Log().find(secret), std::string::npos) << bbs.Log();
  std::string out = call->Output();
  EXPECT_NE(out.find("Welcome aboard, Bob."), std::string::npos) << out;
  EXPECT_EQ(out.find(secret), std::string::npos) << out;
  for (const char* file : {"CONFIG.ZDH", "call.zdc"}) EXPECT_EQ(ReadFile(file).find(secret), std::string::npos) << file;

  // With no password to be had, nothing is sent for it.
  zdtest::TelnetBbs second;
  ASSERT_TRUE(second.Start());
  auto none = CallUnattended({"--call", "call.zdc", second.Address()});
  EXPECT_EQ(none->Wait(60000), 7) << none->Output();
  EXPECT_NE(none->Output().find("[zdhproxy] line 4 (password): no password: "), std::string::npos) << none->Output();
}

TEST(CallScript, AnExpectThatNeverComesIsNamedAndTheLineHungUp) {
  zdtest::ScratchDir dir;
  WriteConfig();
  SimGame game;
  zdtest::TelnetBbs bbs;
  ASSERT_TRUE(bbs.Start());
  zdtest::WriteFile("call.zdc",
                    "timeout 2\n"
                    "expect \"Enter your name:\"\n"
                    "send \"Bob^M\"\n"
                    "expect \"Welcome to the moon\"   # never said\n"
                    "send \"pw^M\"\n");
  auto start = std::chrono::steady_clock::now();
  auto call = CallUnattended({"--call", "call.zdc", bbs.Address()});
  EXPECT_EQ(call->Wait(60000), 8) << call->Output();
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  std::string out = call->Output();
  EXPECT_NE(out.find("[zdhproxy] line 4 (expect \"Welcome to the moon\"): nothing of it came in 2 seconds; the "
                     "last line on the screen: \"Password:\""),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("[zdhproxy] Hung up."), std::string::npos) << out;
  EXPECT_EQ(bbs.End(), 4);  // the BBS saw the line close
  EXPECT_EQ(game.Received(), "Bob\r") << "nothing after the failed expect";
}

TEST(CallScript, ABbsThatHangsUpBeforeTheTextCameIsNamed) {
  zdtest::ScratchDir dir;
  SimGame game;
  zdtest::TelnetBbs bbs;
  ASSERT_TRUE(bbs.Start());
  zdtest::WriteFile("call.zdc",
                    "expect \"Enter your name:\"\n"
                    "send \"Bob^M\"\n"
                    "expect \"Password:\"\n"
                    "send \"pw^M\"\n"
                    "expect \"Command:\"\n"
                    "send \"G^M\"\n"
                    "expect \"Call again!\"   # said before the BBS hangs up: seen\n"
                    "expect \"NO CARRIER\"\n");
  auto call = CallUnattended({"--call", "call.zdc", bbs.Address()});
  EXPECT_EQ(call->Wait(60000), 4) << call->Output();
  EXPECT_NE(call->Output().find("[zdhproxy] line 8 (expect \"NO CARRIER\"): the BBS hung up; the last line on the "
                                "screen: \"Goodbye, Bob. Call again!\""),
            std::string::npos)
      << call->Output();
}

TEST(CallScript, APhaseWaitThatNeverSeesItsPromptEndsThePhaseAfterTheTimeout) {
  zdtest::ScratchDir dir;
  WriteConfig();
  SimGame game("--seed 5");
  zdtest::TelnetBbs bbs;
  ASSERT_TRUE(bbs.Start("--sessions 0"));
  zdtest::WriteFile("input.zdc", TurnScript("input"));
  auto in = CallUnattended({"--call", "input.zdc", bbs.Address()});
  ASSERT_EQ(in->Wait(300000), 0) << in->Output();

  // A join with a fleet the game does not know: it answers "You have no other fleet 99." and
  // none of the texts the phase waits for comes.
  int fleet = zdtest::Warship(game);
  ASSERT_GT(fleet, 0);
  ClearTables();
  LoadBase();
  LoadCFGData();
  Fleets[fleet].Mission = 13;
  Fleets[fleet].JoinTo = 99;
  Fleets[fleet].Status |= RevisedMission;
  SaveBase();
  const std::string database = ReadFile("DATABASE.ZDH");

  zdtest::WriteFile("output.zdc", TurnScript("output", 3));
  auto out = CallUnattended({"--call", "output.zdc", bbs.Address()});
  EXPECT_EQ(out->Wait(300000), 1) << out->Output();
  std::string screen = out->Output();
  EXPECT_NE(screen.find("You have no other fleet 99."), std::string::npos) << screen;
  EXPECT_NE(screen.find("No text from the game for 3 seconds while waiting for \"wish to merge\", \"ROE\", "
                        "\"speed for this\" or \"this year\"."),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("The last line on the screen: \"Press Return"), std::string::npos) << screen;
  EXPECT_NE(screen.find("[zdhproxy] line 10 (phase output): the output phase ended with status 1"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("[zdhproxy] Hung up."), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Command:", screen.find("the output phase ended")), std::string::npos)
      << "the script ends with the phase";
  // The database closed whole and still holds the order, for a rerun.
  EXPECT_EQ(ReadFile("DATABASE.ZDH").size(), database.size());
  ClearTables();
  LoadBase();
  EXPECT_EQ(+Fleets[fleet].Mission, 13);
  EXPECT_EQ(+Fleets[fleet].JoinTo, 99);

  // With the order mended the phase runs again to its end.
  int other = 0;
  for (const zdtest::DumpRecord& f : game.Dump("fleet"))
    if (!other && f.Int("n") != fleet) other = f.Int("n");
  ASSERT_GT(other, 0);
  LoadCFGData();
  Fleets[fleet].JoinTo = static_cast<int16_t>(other);
  SaveBase();
  auto rerun = CallUnattended({"--call", "output.zdc", bbs.Address()});
  EXPECT_EQ(rerun->Wait(300000), 0) << rerun->Output();
  bool joined = false;
  for (const zdtest::DumpRecord& f : game.Dump("fleet"))
    joined |= f.Int("n") == fleet && f.Int("mission") == 13 && f.Int("join") == other;
  EXPECT_TRUE(joined) << SimGame::Shell(SimGame::Bin("zdsim") + " dump game.zds");
}

}  // namespace
