// "zdhinout history", the real program: it never waits on what is not a plain file, Ctrl-C
// and a termination end it wherever it waits, and a chart that cannot be written says why.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "quietchild.h"
#include "run.h"
#include "scratch.h"
#include "turnfixture.h"

namespace {

using Clock = std::chrono::steady_clock;

zdtest::FixtureTurn Turn(int prod) {
  zdtest::FixtureTurn t;
  t.planets = {{"#2", prod, prod, 1, 1, 1, "3001 "}};
  return t;
}

void Keep(int year, int prod) {
  zdtest::WriteTurn(Turn(prod));
  std::string problem;
  ASSERT_TRUE(zdtest::KeepWrittenTurn(year, &problem)) << problem;
}

// Starts zdhinout history with `out` as its standard output; its pid.
pid_t StartHistory(int out) { return zdtest::StartQuiet(ZDHINOUT_PATH, "history", out); }

// Waits up to a minute for the program's end: how it ended (-signal when killed), or 999
// when it did not end (it is killed then).
int EndOf(pid_t pid) { return zdtest::EndOfChild(pid, std::chrono::seconds(60)); }

TEST(HistoryCommand, NeverWaitsOnAFifo) {
  zdtest::ScratchDir dir;
  Keep(3012, 10);
  Keep(3013, 20);
  std::filesystem::remove("history/3013/DATABASE.ZDH.gz");
  ASSERT_EQ(mkfifo("history/3013/DATABASE.ZDH.gz", 0600), 0);
  std::filesystem::remove("DATABASE.ZDH");
  ASSERT_EQ(mkfifo("DATABASE.ZDH", 0600), 0);
  const int out = open("out.csv", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const pid_t pid = StartHistory(out);
  close(out);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(EndOf(pid), 0);
  const std::string csv = zdtest::ReadFile("out.csv");
  EXPECT_NE(csv.find("\n3012,"), std::string::npos) << csv;
  EXPECT_EQ(csv.find("\n3013,"), std::string::npos) << csv;
  const zdtest::RunResult r = zdtest::RunProgram(ZDHINOUT_PATH, "history", "");
  EXPECT_EQ(r.err, "history/3013 left out: its database is not a plain file.\n");
}

// Waiting to write its CSV into a pipe that is full, it ends at the signal.
TEST(HistoryCommand, InterruptAndTerminationEndIt) {
  zdtest::ScratchDir dir;
  Keep(3012, 10);
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
    const std::string fill(4096, 'x');
    while (write(pipeEnds[1], fill.data(), fill.size()) > 0) {
    }
    fcntl(pipeEnds[1], F_SETFL, 0);
    const pid_t pid = StartHistory(pipeEnds[1]);
    close(pipeEnds[1]);
    ASSERT_GT(pid, 0);
    // It has read the history and waits in its write once it sleeps on the full pipe (where
    // the kernel does not tell, the signal comes after a while all the same).
    const std::string stat = "/proc/" + std::to_string(pid) + "/wchan";
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (zdtest::ReadFile(stat).find("pipe") == std::string::npos && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(pid, sig);
    EXPECT_EQ(EndOf(pid), -sig);
    close(pipeEnds[0]);
  }
}

TEST(HistoryCommand, AChartThatCannotBeWrittenSaysWhy) {
  zdtest::ScratchDir dir;
  Keep(3012, 10);
  const zdtest::RunResult r =
      zdtest::RunProgram(ZDHINOUT_PATH, "history --png no-such-dir/chart.png", "");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err,
            "zdhinout history: cannot write no-such-dir/chart.png (No such file or directory)\n");
}

}  // namespace
