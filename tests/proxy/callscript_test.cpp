// zdhproxy --call end to end, with nobody at the keyboard (its own session, standard input from
// /dev/null, no display): a whole turn by call scripts against zdsim's own telnet BBS and
// against GNU inetutils telnetd in front of zdsim, an expect that never comes, a phase whose
// wait never sees its prompt, the script's second ways and abort texts, and calling again
// through a relay that hangs up.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "codepage.h"
#include "errorexit_throws.h"
#include "gamecheck.h"
#include "gameyear.h"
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

// Absolute paths, so the telnetd variant can ask access() about these very files and skip itself
// where either is not installed.
constexpr const char* kTelnetd = "/usr/sbin/telnetd";
constexpr const char* kSocat = "/usr/bin/socat";

// The name is relative: the file lands in the current directory, so the scratch directory has to
// be set up before this is called.
void WriteConfig() { zdtest::WriteFile("CONFIG.ZDH", "1 2 0 3000 0 3000"); }

// zdhproxy as cron runs it: a session of its own, no terminal, no display.
std::unique_ptr<Child> CallUnattended(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  auto c = std::make_unique<Child>();
  std::vector<std::string> argv = {"/bin/sh", "-c",
                                   "unset DISPLAY WAYLAND_DISPLAY; exec setsid \"$0\" \"$@\" </dev/null",
                                   SimGame::Bin("zdhproxy")};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> all = {"LC_ALL=C.UTF-8"};
  all.insert(all.end(), env.begin(), env.end());
  c->Start(argv, "", all);
  return c;
}

// A BBS in front of the game of game.zds: zdsim's own telnet BBS, or inetutils telnetd (started
// for each call by socat) running zdsim's BBS on its pty.
class Bbs {
 public:
  enum class Kind { Zdsim, Telnetd };
  explicit Bbs(Kind kind) : kind_(kind) {}

  // Starts the server on a port the system picks and reads the address from what the server
  // prints, so tests running side by side do not collide. False means that the server did not
  // start or did not announce itself in time.
  bool Start() {
    server_ = std::make_unique<Child>();
    if (kind_ == Kind::Zdsim) {
      // A turn takes two calls, input and then output, and both go to this one server, hence the
      // --sessions switch that the single-call TelnetBbs does not pass by default.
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
    // The door script names the game and the transcript by absolute path, so it works from
    // whatever directory telnetd runs it in.
    const std::string dir = std::filesystem::current_path().string();
    zdtest::WriteFile("door.sh", "#!/bin/sh\nexec " + SimGame::Bin("zdsim") + " serve " + dir +
                                     "/game.zds --stdio --bbs --transcript " + dir + "/session.log\n");
    // telnetd executes the script by its path, which needs the execute bit that a freshly written
    // file lacks.
    chmod("door.sh", 0755);
    // The doubled -d makes socat report the port it was given, which is read below. fork serves
    // each connection in a child, so the second call finds the listener still there. telnetd's -E
    // runs door.sh in place of the login program.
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
  // Empty until Start has returned true.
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

// gtest finds this by argument-dependent lookup and prints the variant's name; without it a
// failure would show the raw bytes of the struct.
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

// The last argument turns each variant's name into the test's suffix, so names have to be unique
// and made of letters, digits or underscores.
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

// No --log is given, so the game's text and the proxy's notes both come on the standard output.
// Finding the question, the note and a complete database together shows that Return was enough to
// carry the phase on.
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
  // Only the first line of the command's output is the password; the second is there to show that
  // it is not sent.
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
  // Waiting for the BBS to end also means that it has finished with the transcript before that is
  // read. The password has 11 characters, so 11 stars are expected between the two Returns.
  EXPECT_EQ(bbs.End(), 0);  // the caller said goodbye
  // The BBS's transcript stars what came at its password question: as many as the password's.
  EXPECT_NE(game.Received().find("Bob\r" + std::string(secret.size(), '*') + "\r"), std::string::npos)
      << game.Received();
  EXPECT_EQ(bbs.Log().find(secret), std::string::npos) << bbs.Log();
  std::string out = call->Output();
  EXPECT_NE(out.find("Welcome aboard, Bob."), std::string::npos) << out;
  EXPECT_EQ(out.find(secret), std::string::npos) << out;
  // The password must not have been saved in the configuration or written back into the script
  // either.
  for (const char* file : {"CONFIG.ZDH", "call.zdc"}) EXPECT_EQ(ReadFile(file).find(secret), std::string::npos) << file;

  // With no password to be had, nothing is sent for it.
  zdtest::TelnetBbs second;
  // The first BBS ended with its call, so this one needs a fresh server.
  ASSERT_TRUE(second.Start());
  auto none = CallUnattended({"--call", "call.zdc", second.Address()});
  EXPECT_EQ(none->Wait(60000), 7) << none->Output();
  EXPECT_NE(none->Output().find("[zdhproxy] line 4 (password): no password: "), std::string::npos) << none->Output();
}

// A login behind inetutils telnetd that echoes the password: the pty's own echo of the line,
// or a byte at a time, each byte in a colour of its own.
bool StartEchoingLogin(const std::string& echo, std::unique_ptr<Child>* server, std::string* address) {
  const std::string dir = std::filesystem::current_path().string();
  zdtest::WriteFile("login.py",
                    "import os, sys, time, tty\n"
                    "os.write(1, b'Password: ')\n"
                    "if sys.argv[1] == 'pty':\n"
                    "    sys.stdin.buffer.readline()\n"
                    "else:\n"
                    "    tty.setraw(0)\n"
                    "    while True:\n"
                    "        c = os.read(0, 1)\n"
                    "        if not c or c in b'\\r\\n':\n"
                    "            break\n"
                    "        os.write(1, b'\\x1b[1;33m' + c + b'\\x1b[0m')\n"
                    "        time.sleep(0.01)\n"
                    "os.write(1, b'\\r\\nWelcome\\r\\nCommand: ')\n"
                    "os.read(0, 100)\n");
  zdtest::WriteFile("login.sh", "#!/bin/sh\nexec python3 " + dir + "/login.py " + echo + "\n");
  chmod("login.sh", 0755);
  *server = std::make_unique<Child>();
  if (!(*server)->Start({kSocat, "-d", "-d", "TCP-LISTEN:0,bind=127.0.0.1,reuseaddr,fork",
                         std::string("EXEC:") + kTelnetd + " -h -E " + dir + "/login.sh"},
                        "") ||
      !(*server)->WaitForOutput("listening on", 20000) || !(*server)->WaitForOutput("\n", 5000))
    return false;
  std::string out = (*server)->Output();
  std::size_t at = out.find("listening on AF=2 ");
  if (at == std::string::npos) return false;
  at += 18;
  *address = out.substr(at, out.find_first_of("\r\n", at) - at);
  return true;
}

// Each byte of `bytes` as the PC character it is on the BBS, in UTF-8.
std::string AsPcText(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) out += c < 0x80 ? std::string(1, static_cast<char>(c)) : std::string(dosplat::Cp437ToUtf8(c));
  return out;
}

TEST(CallScript, ANonAsciiPasswordTheBbsEchoesReachesNoLogInAnyLocale) {
  if (access(kTelnetd, X_OK) != 0 || access(kSocat, X_OK) != 0)
    GTEST_SKIP() << "inetutils telnetd or socat is not installed (scripts/setup installs them)";
  const std::string passwords[] = {"p\xc3\xa4ssw\xc3\xb6rd-9", "p\xe4ssw\xf6rd-9"};  // UTF-8, Latin-1
  for (const char* locale : {"C", "C.UTF-8"})
    for (const std::string& secret : passwords)
      for (const char* echo : {"pty", "bytes"}) {
        SCOPED_TRACE(std::string(locale) + ", echo " + echo + ", " + AsPcText(secret));
        zdtest::ScratchDir dir;
        WriteConfig();
        std::unique_ptr<Child> server;
        std::string address;
        ASSERT_TRUE(StartEchoingLogin(echo, &server, &address));
        zdtest::WriteFile(".pw", secret + "\n");
        zdtest::WriteFile("call.zdc", "expect \"Password:\"\npassword\nexpect \"Command:\"\n");
        auto call = CallUnattended(
            {"--call", "call.zdc", "--password-command", "cat .pw", "--log", "call.log", address}, {std::string("LC_ALL=") + locale});
        ASSERT_EQ(call->Wait(60000), 0) << call->Output() << ReadFile("call.log");
        const std::string log = ReadFile("call.log");
        EXPECT_NE(log.find("Password: ********"), std::string::npos) << log;
        EXPECT_NE(log.find("Welcome"), std::string::npos) << log;
        for (const std::string& form : {secret, AsPcText(secret)}) {
          EXPECT_EQ(log.find(form), std::string::npos) << log;
          EXPECT_EQ(call->Output().find(form), std::string::npos) << call->Output();
        }
      }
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
  // The clock starts before the process does, so the time measured includes the start and can only
  // be longer than the script's 2 seconds. A shorter one would mean that the expect gave up early.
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
  // 4 here, against 0 after a proper goodbye, tells a dropped line from a log-off.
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
  EXPECT_NE(screen.find("Waited 3 seconds for \"wish to merge\", \"ROE\", \"speed for this\" or \"this year\": "
                        "the game kept sending, but not that."),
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

// One script with every command of the language: alternatives, a second way when a text does
// not come, labels, abort texts dropped again, a pause, the script's own log lines and the
// account from the environment; it logs in and runs the input phase.
TEST(CallScript, EveryCommandOfTheLanguageInOneTurn) {
  zdtest::ScratchDir dir;
  WriteConfig();
  SimGame game("--seed 5");
  zdtest::TelnetBbs bbs;
  ASSERT_TRUE(bbs.Start());
  zdtest::WriteFile("input.zdc",
                    "abort \"NO CARRIER\" # a modem's words: the call is over\n"
                    "abort \"Invalid password\"\n"
                    "log \"calling as ${ZD_USER} for $$0\"\n"
                    "timeout 1\n"
                    "expect \"Login:\" else name   # this BBS asks for a name\n"
                    "log \"never here\"\n"
                    "label name\n"
                    "timeout 60\n"
                    "expect \"Name:\" or \"Enter your name:\"\n"
                    "send \"${ZD_USER}^M\"\n"
                    "expect \"Password:\"\n"
                    "send \"pw^M\"\n"
                    "expect \"Command:\"\n"
                    "abort clear\n"
                    "goto door\n"
                    "label nudge\n"
                    "send \"^M\"\n"
                    "label door\n"
                    "sleep 0.3\n"
                    "send \"D^M\"\n"
                    "expect \"Hit ENTER to begin.\"\n"
                    "phase input\n"
                    "expect \"Command:\"\n"
                    "send \"G^M\"\n"
                    "log \"done\"\n");
  auto in = CallUnattended({"--call", "input.zdc", "--log", "call.log", bbs.Address()}, {"ZD_USER=Bob"});
  ASSERT_EQ(in->Wait(300000), 0) << in->Output() << ReadFile("call.log");
  zdtest::ExpectDatabaseHoldsTheGame(game);
  const std::string log = ReadFile("call.log");
  for (const char* line : {"[zdhproxy] script, line 3: calling as Bob for $0\n",
                           "[zdhproxy] line 5 (expect \"Login:\" else name): nothing of it came in 1 second; going on "
                           "at label name.\n",
                           "Welcome aboard, Bob.", "[zdhproxy] The input phase ended (status 0).",
                           "[zdhproxy] script, line 25: done\n", "[zdhproxy] The call script ran to its end."})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  EXPECT_EQ(log.find("never here"), std::string::npos) << log;
  EXPECT_EQ(game.Received().rfind("Bob\r**\rD\r", 0), 0u) << "the nudge was jumped over: " << game.Received();

  // A loop that never ends is ended, and named.
  zdtest::TelnetBbs again;
  ASSERT_TRUE(again.Start());
  zdtest::WriteFile("loop.zdc", "label top\nsend \"^M\"\ngoto top\n");
  auto loop = CallUnattended({"--call", "loop.zdc", again.Address()});
  EXPECT_EQ(loop->Wait(120000), 11) << loop->Output();
  EXPECT_NE(loop->Output().find("[zdhproxy] line 3 (goto top): the call has jumped 100 times; the loop through label "
                                "top (line 1) ends it"),
            std::string::npos)
      << loop->Output();
}

// An abort text ends the call at once, the expect's long timeout notwithstanding; in a phase,
// the phase is ended as by a hang-up, its files closed, before the call is.
TEST(CallScript, AnAbortTextEndsTheCallAtOnce) {
  zdtest::ScratchDir dir;
  WriteConfig();
  SimGame game("--seed 5");
  zdtest::TelnetBbs bbs;
  ASSERT_TRUE(bbs.Start());
  zdtest::WriteFile("call.zdc",
                    "timeout 600\n"
                    "expect \"Enter your name:\"\n"
                    "abort \"aboard, Bob\"\n"
                    "send \"Bob^M\"\n"
                    "expect \"Password:\"\n"
                    "send \"pw^M\"\n"
                    "expect \"Welcome to the moon\"   # never said\n");
  auto start = std::chrono::steady_clock::now();
  auto call = CallUnattended({"--call", "call.zdc", "--log", "call.log", bbs.Address()});
  EXPECT_EQ(call->Wait(120000), 9) << call->Output() << ReadFile("call.log");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  std::string log = ReadFile("call.log");
  EXPECT_NE(log.find("Welcome aboard, Bob."), std::string::npos) << "the text is in the log\n" << log;
  EXPECT_NE(log.find("[zdhproxy] line 3 (abort \"aboard, Bob\"): the BBS sent it; the call ends\n[zdhproxy] Hung up."),
            std::string::npos)
      << log;
  EXPECT_NE(call->Output().find("zdhproxy: line 3 (abort \"aboard, Bob\"): the BBS sent it"), std::string::npos)
      << call->Output();
  EXPECT_EQ(bbs.End(), 4);  // the BBS saw the line close

  // In the input phase: the game's main menu.
  zdtest::TelnetBbs second;
  ASSERT_TRUE(second.Start());
  zdtest::WriteFile("phase.zdc", zdtest::TurnScript("input", 600) + "");
  std::string script = ReadFile("phase.zdc");
  script.insert(script.find("phase input"), "abort \"MAIN COMMAND\"\n");
  zdtest::WriteFile("phase.zdc", script);
  start = std::chrono::steady_clock::now();
  auto phase = CallUnattended({"--call", "phase.zdc", "--log", "phase.log", second.Address()});
  EXPECT_EQ(phase->Wait(120000), 9) << phase->Output() << ReadFile("phase.log");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  log = ReadFile("phase.log");
  EXPECT_NE(log.find("[zdhproxy] Running the input phase"), std::string::npos) << log;
  EXPECT_NE(log.find("(abort \"MAIN COMMAND\"): the BBS sent it; the call ends"), std::string::npos) << log;
  EXPECT_EQ(log.find("ran to its end"), std::string::npos) << log;
  EXPECT_EQ(second.End(), 4);
}

// A TCP relay in front of the BBS that turns away the first calls: the first with a busy
// message (coloured) that stays on the line, the others by hanging up at once.
class BusyRelay {
 public:
  BusyRelay(const std::string& bbs, int turnedAway) : bbs_(bbs), turnedAway_(turnedAway) {
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listen_, 8);
    socklen_t n = sizeof a;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~BusyRelay() {
    stop_ = true;
    thread_.join();
    close(listen_);
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  int Calls() const { return calls_; }

 private:
  void Serve() {
    std::vector<int> held;
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      int c = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      int call = ++calls_;
      if (call == 1 && turnedAway_ >= 1) {
        // Colours between the letters: the text still comes.
        const char busy[] = "\r\nAll nodes are \x1b[1;31mBU\x1b[0mSY. Call again later.\r\n";
        ssize_t w = write(c, busy, sizeof busy - 1);
        (void)w;
        held.push_back(c);  // the caller hangs up
      } else if (call <= turnedAway_) {
        close(c);
      } else {
        Pump(c);
      }
    }
    for (int c : held) close(c);
  }

  void Pump(int caller) {
    std::string host = bbs_.substr(0, bbs_.find(':'));
    int bbs = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(std::stoi(bbs_.substr(bbs_.find(':') + 1))));
    inet_pton(AF_INET, host.c_str(), &a.sin_addr);
    if (connect(bbs, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
      for (bool open = true; open && !stop_;) {
        pollfd p[2] = {{caller, POLLIN, 0}, {bbs, POLLIN, 0}};
        if (poll(p, 2, 100) <= 0) continue;
        for (int k = 0; k < 2 && open; ++k) {
          if (!(p[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
          char buf[4096];
          ssize_t n = read(p[k].fd, buf, sizeof buf);
          if (n <= 0 || write(p[1 - k].fd, buf, static_cast<std::size_t>(n)) != n) open = false;
        }
      }
    }
    close(bbs);
    close(caller);
  }

  std::string bbs_;
  int turnedAway_;
  int listen_ = -1, port_ = 0;
  std::atomic<int> calls_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(CallScript, ABusyBbsIsCalledAgainUntilItAnswers) {
  zdtest::ScratchDir dir;
  WriteConfig();
  SimGame game("--seed 5");
  zdtest::TelnetBbs bbs;
  ASSERT_TRUE(bbs.Start());
  BusyRelay relay(bbs.Address(), 2);
  std::string script = zdtest::TurnScript("input");
  zdtest::WriteFile("input.zdc", "abort \"BUSY\"\n" + script);
  auto in = CallUnattended({"--call", "input.zdc", "--log", "call.log", "--redial", "3,1", relay.Address()});
  ASSERT_EQ(in->Wait(300000), 0) << in->Output() << ReadFile("call.log");
  EXPECT_EQ(relay.Calls(), 3);
  zdtest::ExpectDatabaseHoldsTheGame(game);
  const std::string log = ReadFile("call.log");
  for (const char* line :
       {"[zdhproxy] line 1 (abort \"BUSY\"): the BBS sent it; the call ends\n[zdhproxy] Hung up.\n[zdhproxy] An "
        "abort text came before the first phase; calling again in 1 second (call 2 of 4).\n",
        "[zdhproxy] line 4 (expect \"Enter your name:\"): the BBS hung up; the last line on the screen: \"\"\n"
        "[zdhproxy] The BBS hung up before the first phase; calling again in 1 second (call 3 of 4).\n",
        "[zdhproxy] The input phase ended (status 0)."})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;

  // Every call turned away: the status is the last call's.
  BusyRelay never(bbs.Address(), 100);
  auto none = CallUnattended({"--call", "input.zdc", "--redial", "2,0", never.Address()});
  EXPECT_EQ(none->Wait(120000), 4) << none->Output();
  EXPECT_EQ(never.Calls(), 3);
  EXPECT_NE(none->Output().find("calling again in 0 seconds (call 3 of 3)."), std::string::npos) << none->Output();
  EXPECT_EQ(none->Output().find("(call 4 of"), std::string::npos) << none->Output();

  // Nobody there at all: the same, with the status of a BBS that cannot be reached.
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  close(s);  // a port nobody listens on
  auto away = CallUnattended({"--call", "input.zdc", "--redial", "1,0", "127.0.0.1:" + std::to_string(ntohs(a.sin_port))});
  EXPECT_EQ(away->Wait(120000), 1) << away->Output();
  EXPECT_NE(away->Output().find("The BBS could not be reached; calling again in 0 seconds (call 2 of 2)."),
            std::string::npos)
      << away->Output();
}

// After a phase has begun there is no calling again: a rerun is the player's choice.
TEST(CallScript, NoCallAgainOnceAPhaseHasBegun) {
  zdtest::ScratchDir dir;
  WriteConfig();
  SimGame game("--seed 5");
  zdtest::TelnetBbs bbs;
  ASSERT_TRUE(bbs.Start());
  BusyRelay relay(bbs.Address(), 0);
  zdtest::WriteFile("input.zdc", zdtest::TurnScript("input") + "expect \"NO CARRIER\"   # the BBS hangs up first\n");
  auto in = CallUnattended({"--call", "input.zdc", "--redial", "2,0", relay.Address()});
  EXPECT_EQ(in->Wait(300000), 4) << in->Output();
  EXPECT_EQ(relay.Calls(), 1);
  EXPECT_NE(in->Output().find("[zdhproxy] The input phase ended (status 0)."), std::string::npos) << in->Output();
  EXPECT_EQ(in->Output().find("calling again"), std::string::npos) << in->Output();
}

TEST(CallScript, AWrongScriptIsRefusedBeforeAnythingIsDialled) {
  zdtest::ScratchDir dir;
  zdtest::WriteFile("bad.zdc",
                    "timeout 60\n"
                    "expect \"Login:\" else nowhere\n"
                    "send \"${ZD_SURELY_UNSET}^M\"\n"
                    "dial \"555-1234\"\n");
  BusyRelay relay("127.0.0.1:1", 100);
  auto call = CallUnattended({"--call", "bad.zdc", relay.Address()});
  EXPECT_EQ(call->Wait(60000), 2) << call->Output();
  EXPECT_EQ(relay.Calls(), 0) << "nothing dialled";
  const std::string out = call->Output();
  for (const char* line : {"zdhproxy: bad.zdc: line 2: no label nowhere in the script\n",
                           "zdhproxy: bad.zdc: line 3: the environment variable ZD_SURELY_UNSET is not set\n",
                           "zdhproxy: bad.zdc: line 4: unknown command dial"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  auto missing = CallUnattended({"--call", "x.zdc", relay.Address()});
  EXPECT_EQ(missing->Wait(60000), 2) << missing->Output();
  EXPECT_NE(missing->Output().find("zdhproxy: cannot read the call script x.zdc (No such file or directory)\n"),
            std::string::npos)
      << missing->Output();
}

// Orders planned for last year (the game has run its maintenance since the input phase): the
// output phase answers its own question No, types nothing, and the call ends with its status.
TEST(CallScript, OrdersForAnotherYearAreNeverTypedAndTheCallSaysSo) {
  zdtest::ScratchDir dir;
  WriteConfig();
  SimGame game("--seed 5");
  Bbs bbs(Bbs::Kind::Zdsim);
  ASSERT_TRUE(bbs.Start());
  zdtest::WriteFile("input.zdc", TurnScript("input"));
  zdtest::WriteFile("output.zdc", TurnScript("output"));
  auto in = CallUnattended({"--call", "input.zdc", "--log", "in.log", bbs.Address()});
  ASSERT_EQ(in->Wait(300000), 0) << ReadFile("in.log");
  zdtest::PlanTheTurn(game);
  SimGame::Shell(SimGame::Bin("zdsim") + " advance game.zds");
  const std::string database = ReadFile("DATABASE.ZDH");
  const std::string state = SimGame::Shell(SimGame::Bin("zdsim") + " dump game.zds");

  auto out = CallUnattended({"--call", "output.zdc", "--log", "out.log", bbs.Address()});
  EXPECT_EQ(out->Wait(300000), OtherYearStatus) << ReadFile("out.log");
  const std::string log = ReadFile("out.log");
  for (const char* line : {"The game is in year 3013; these orders were planned for 3012. Run zdhin first. "
                           "Send them anyway? Y/N N",
                           "No orders were sent; DATABASE.ZDH is as it was.",
                           "The orders are for another year: run the input phase first.",
                           "[zdhproxy] line 10 (phase output): the output phase ended with status 10",
                           "[zdhproxy] Hung up."})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  EXPECT_NE(out->Output().find("the output phase ended with status 10"), std::string::npos)
      << "told on standard error too";
  EXPECT_EQ(ReadFile("DATABASE.ZDH"), database);
  EXPECT_EQ(SimGame::Shell(SimGame::Bin("zdsim") + " dump game.zds"), state) << "the game took nothing";
}

// A password command that never gives its line (a password manager waiting for a passphrase
// nobody types) is ended at the script's timeout, and the call ends with 7 saying so.
TEST(CallScript, APasswordCommandThatNeverAnswersEndsAtTheScriptsTimeout) {
  zdtest::ScratchDir dir;
  SimGame game;
  zdtest::TelnetBbs bbs;
  ASSERT_TRUE(bbs.Start());
  zdtest::WriteFile(".pw", "sesame\n");
  zdtest::WriteFile("call.zdc",
                    "timeout 3\n"
                    "expect \"Enter your name:\"\n"
                    "send \"Bob^M\"\n"
                    "expect \"Password:\"\n"
                    "password\n");
  auto start = std::chrono::steady_clock::now();
  auto call = CallUnattended({"--call", "call.zdc", "--log", "call.log", "--password-command",
                              "echo waiting for a passphrase >&2; sleep 150; cat .pw", bbs.Address()});
  EXPECT_EQ(call->Wait(120000), 7) << call->Output() << ReadFile("call.log");
  const auto took = std::chrono::steady_clock::now() - start;
  std::printf("a password command that never answers, timeout 3: the call ended after %.1f s\n",
              std::chrono::duration<double>(took).count());
  EXPECT_LT(took, std::chrono::seconds(30));
  EXPECT_NE(ReadFile("call.log").find("[zdhproxy] line 5 (password): no password: the password command gave no "
                                      "password in 3 seconds"),
            std::string::npos)
      << ReadFile("call.log");
  EXPECT_NE(call->Output().find("waiting for a passphrase"), std::string::npos) << "its standard error is the player's";
  EXPECT_EQ(game.Received().find("sesame"), std::string::npos);
}

}  // namespace
