// A call from cron over a line that breaks: zdhproxy --call against zdsim's telnet BBS through a
// relay that babbles, sends an escape sequence that never ends, or hangs up inside a phase. Each
// call ends, within a bound its script's timeout sets, with a status that names the cause, the
// cause in its log, the log bounded, and the turn's three files whole. Each case prints its
// figures (status, seconds from the fault to the end, log size).
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "errorexit_throws.h"
#include "faultrelay.h"
#include "gateway.h"
#include "scratch.h"
#include "simgame.h"
#include "turn.h"
#include "zdcomm.h"

namespace {

using zdtest::Child;
using zdtest::FaultRelay;
using zdtest::ReadFile;
using zdtest::SimGame;
using zdtest::TurnScript;

constexpr int kScriptTimeout = 5;
constexpr auto kBound = std::chrono::seconds(30);  // the longest a broken call may take
constexpr std::size_t kLogBound = 2 * (std::size_t{4} << 20) + (64 << 10);  // two streams and notes

// zdhproxy as cron runs it: a session of its own, no terminal, no display; and a memory limit,
// so that a gateway that kept all a babbling line sends fails rather than the machine.
std::unique_ptr<Child> CallUnattended(const std::vector<std::string>& args) {
  auto c = std::make_unique<Child>();
  // At most 1 GB of memory: a gateway that hoards a babbling line fails. (AddressSanitizer
  // reserves far more address space than that for itself.)
#ifdef __SANITIZE_ADDRESS__
  const std::string limit = "";
#else
  const std::string limit = "ulimit -v 1048576; ";
#endif
  std::vector<std::string> argv = {"/bin/sh", "-c",
                                   "unset DISPLAY WAYLAND_DISPLAY; " + limit +
                                       "exec setsid \"$0\" \"$@\" </dev/null",
                                   SimGame::Bin("zdhproxy")};
  argv.insert(argv.end(), args.begin(), args.end());
  c->Start(argv, "", {"LC_ALL=C.UTF-8"});
  return c;
}

const char* const kTurnFiles[] = {"INPUT.ZDH", "DATABASE.ZDH", "REPORT.ZDH"};

struct Case {
  const char* name;
  const char* phase;
  FaultRelay::Fault fault;
  std::size_t after;  // bytes of the phase's text before the fault
  int status;
  const char* cause;  // in the log
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BrokenLine : public ::testing::TestWithParam<Case> {};

TEST_P(BrokenLine, TheCallEndsInTimeNamingTheCauseWithTheFilesWhole) {
  const Case& c = GetParam();
  zdtest::ScratchDir dir;
  zdtest::WriteFile("CONFIG.ZDH", "1 2 0 3000 0 3000");
  SimGame game("--seed 5");
  zdtest::TelnetBbs bbs;
  ASSERT_TRUE(bbs.Start("--sessions 0"));
  zdtest::WriteFile("input.zdc", TurnScript("input", kScriptTimeout));
  zdtest::WriteFile("output.zdc", TurnScript("output", kScriptTimeout));
  // A good input phase first: the files a broken call must leave whole.
  auto good = CallUnattended({"--call", "input.zdc", "--log", "good.log", bbs.Address()});
  ASSERT_EQ(good->Wait(300000), 0) << ReadFile("good.log");
  zdtest::PlanTheTurn(game);
  std::string before[3];
  for (int i = 0; i < 3; ++i) before[i] = ReadFile(kTurnFiles[i]);
  ASSERT_FALSE(before[1].empty());

  FaultRelay relay(c.fault, "Hit ENTER to begin.", c.after);
  ASSERT_TRUE(relay.Start(bbs.Address()));
  const std::string script = std::string(c.phase) + ".zdc";
  auto call = CallUnattended({"--call", script, "--log", "call.log", relay.Address()});
  const int status = call->Wait(300000);
  const auto end = std::chrono::steady_clock::now();
  ASSERT_TRUE(relay.Broke()) << "the phase ended before the fault: " << ReadFile("call.log");
  const double seconds = std::chrono::duration<double>(end - relay.BrokeAt()).count();
  const auto logSize = std::filesystem::file_size("call.log");
  std::printf("fault case %s: status %d, %.1f s from the fault to the end, log %ju bytes\n", c.name, status, seconds,
              static_cast<uintmax_t>(logSize));
  RecordProperty("seconds", std::to_string(seconds));
  RecordProperty("log_bytes", std::to_string(logSize));

  const std::string log = ReadFile("call.log");
  EXPECT_EQ(status, c.status) << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
  EXPECT_LT(end - relay.BrokeAt(), kBound);
  EXPECT_LE(logSize, kLogBound);
  EXPECT_NE(log.find(std::string("[zdhproxy] Running the ") + c.phase + " phase"), std::string::npos);
  EXPECT_NE(log.find(c.cause), std::string::npos) << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
  if (c.fault != FaultRelay::Fault::HangUp) {
    EXPECT_NE(log.find("[zdhproxy] Hung up."), std::string::npos) << "the call hung up after the phase";
  } else {  // the phase saw its carrier drop and ended by itself
    EXPECT_NE(log.find("NO CARRIER: the line hung up while waiting for "), std::string::npos) << log;
    EXPECT_EQ(log.find("it is stopped"), std::string::npos) << log;
  }

  // The input phase's capture holds what came (the database and report untouched); the output
  // phase's database is closed whole, its length unchanged, and loads.
  const bool input = std::string(c.phase) == "input";
  for (int i = 0; i < 3; ++i) {
    const std::string now = ReadFile(kTurnFiles[i]);
    if (i == 0 && input) {
      EXPECT_FALSE(now.empty()) << kTurnFiles[i];
    } else if (i == 1 && !input) {
      EXPECT_EQ(now.size(), before[i].size()) << kTurnFiles[i];
    } else {
      EXPECT_EQ(now, before[i]) << kTurnFiles[i];
    }
  }
  ClearTables();
  EXPECT_NO_THROW(LoadBase());

  // After a hang-up the phase runs again to its end.
  if (c.fault == FaultRelay::Fault::HangUp) {
    auto rerun = CallUnattended({"--call", script, "--log", "rerun.log", bbs.Address()});
    EXPECT_EQ(rerun->Wait(300000), 0) << ReadFile("rerun.log");
  }
}

constexpr const char* kKeptSending = "the game kept sending, but not that.";

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenLine,
    ::testing::Values(
        Case{"InputBabbles", "input", FaultRelay::Fault::Babble, 3000, 1, kKeptSending},
        Case{"InputEscapeNeverEnds", "input", FaultRelay::Fault::Escape, 3000, 1, kKeptSending},
        Case{"InputHangsUp", "input", FaultRelay::Fault::HangUp, 3000, 4,
             "the BBS hung up during the input phase"},
        Case{"OutputBabbles", "output", FaultRelay::Fault::Babble, 1500, 1, kKeptSending},
        Case{"OutputEscapeNeverEnds", "output", FaultRelay::Fault::Escape, 1500, 1, kKeptSending},
        Case{"OutputHangsUp", "output", FaultRelay::Fault::HangUp, 1500, 4,
             "the BBS hung up during the output phase"}),
    [](const auto& info) { return std::string(info.param.name); });

// With a player at the terminal the phase does not watch the carrier; when the BBS has hung up
// and the phase has not ended after a grace, the gateway stops it as a Ctrl-Break does.
TEST(BrokenLineAttended, APhaseThatMissesTheHangUpIsStoppedAfterAGrace) {
  zdtest::ScratchDir dir;
  zdtest::WriteFile("CONFIG.ZDH", "1 2 0 3000 0 3000");
  SimGame game("--seed 5");
  zdtest::TelnetBbs bbs;
  ASSERT_TRUE(bbs.Start("--sessions 0"));
  zdtest::WriteFile("input.zdc", TurnScript("input", kScriptTimeout));
  // Nobody answers the start screen's "Press any key", and the BBS hangs up meanwhile.
  FaultRelay relay(FaultRelay::Fault::HangUp, "Hit ENTER to begin.", 1);
  ASSERT_TRUE(relay.Start(bbs.Address()));
  int terminal = -1;
  pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("ZDH_SPEAKER", "off", 1);
    const std::string proxy = SimGame::Bin("zdhproxy");
    execl(proxy.c_str(), proxy.c_str(), "--call", "input.zdc", "--log", "call.log", relay.Address().c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // The terminal is read, never typed at.
  int status = -1;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(120)) {
    pollfd p{terminal, POLLIN, 0};
    if (::poll(&p, 1, 100) > 0) {
      char buf[4096];
      if (::read(terminal, buf, sizeof buf) <= 0) {
        // the terminal went away with the gateway
      }
    }
    int st = 0;
    if (::waitpid(pid, &st, WNOHANG) == pid) {
      status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
      break;
    }
  }
  const auto end = std::chrono::steady_clock::now();
  ::close(terminal);
  if (status < 0) ::kill(pid, SIGKILL);
  ASSERT_TRUE(relay.Broke());
  const double seconds = std::chrono::duration<double>(end - relay.BrokeAt()).count();
  std::printf("an attended phase after a hang-up: status %d, %.1f s from the fault to the end\n", status, seconds);
  const std::string log = ReadFile("call.log");
  EXPECT_EQ(status, 4) << log;
  EXPECT_LT(end - relay.BrokeAt(), kBound);
  EXPECT_NE(log.find("[zdhproxy] The phase did not end after the hang-up: it is stopped."), std::string::npos) << log;
  EXPECT_NE(log.find("the BBS hung up during the input phase"), std::string::npos) << log;
  EXPECT_EQ(ReadFile("DATABASE.ZDH"), "") << "nothing was built";
}

}  // namespace
