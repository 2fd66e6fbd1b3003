// "zdhinout build" killed at random moments: every file it saves is always either the one it
// found or the one a whole build makes, byte for byte, and what a killed run leaves behind is
// removed by the next run, never read; two builds at once never mix their files.
// ZDH_CRASH_RUNS sets the number of killed runs (default 200).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "builder_support.h"
#include "quietchild.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const Saved[] = {"DATABASE.ZDH", "REPORT.ZDH", "CONFIG.ZDH"};
const char* const StartConfig = "1 2 0 3000 0 3000";

// A capture big enough that the build takes a few milliseconds: a long report, every planet
// and many fleets. `tag` makes the two captures' files differ everywhere.
std::string BigCapture(char tag, int year) {
  Capture c;
  c.header[3] = "Game Year    " + std::to_string(year);
  c.report = {"Messages and Reports: "};
  for (int i = 1; i <= 4000; ++i)
    c.report.push_back("Report " + std::string(1, tag) + std::to_string(i) + ": fleet " +
                       std::to_string(i % 500 + 1) + " sighted enemy ships.");
  c.report.push_back("MAIN MENU: (A)dmin (F)leet (G)eneral (P)lanet (Q)uit");
  c.planetList.resize(9);
  for (int i = 0; i < MaxPlanets; ++i)
    c.planetList.push_back(PlanetRow(i % 45 + 1, (i * 7 + (tag - 'A')) % 45 + 1,
                                     std::string("Planet ") + tag + std::to_string(i)));
  c.planetList.push_back("(Press Return)");
  c.fleets.resize(7);
  for (int i = 1; i <= MaxFleets; ++i)
    for (const std::string& l : FleetEntry(i, "(" + std::to_string(i % 40 + 1) + ",7)"))
      c.fleets.push_back(l);
  c.fleets.push_back("FLEET COMMAND [?]: ");
  return c.Text();
}

// Starts the build in the current directory; its pid.
pid_t StartBuild() { return zdtest::StartQuiet(ZDHINOUT_PATH, "build"); }

// The exit status of a build, or -signal when it was killed.
int Wait(pid_t pid) { return zdtest::EndOfChild(pid); }

std::map<std::string, std::string> ReadSaved() {
  std::map<std::string, std::string> files;
  for (const char* name : Saved)
    files[name] = std::filesystem::exists(name) ? zdtest::ReadFile(name) : "(none)";
  return files;
}

std::vector<std::string> Leftovers() {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    std::string name = entry.path().filename().string();
    if (name.ends_with(".new") || name.ends_with(".old")) found.push_back(name);
  }
  return found;
}

int Runs() {
  const char* value = std::getenv("ZDH_CRASH_RUNS");
  int runs = value ? std::atoi(value) : 0;
  return runs > 0 ? runs : 200;
}

TEST(KilledBuild, EverySavedFileIsTheOldOrTheNewOne) {
  zdtest::ScratchDir dir;
  const std::string captures[2] = {BigCapture('A', 3011), BigCapture('B', 3012)};

  // What a whole build makes of each capture, and how long one takes here and now.
  std::map<std::string, std::string> made[2];
  std::vector<double> took;
  for (int round = 0; round < 3; ++round) {
    for (int k = 0; k < 2; ++k) {
      zdtest::WriteFile("CONFIG.ZDH", StartConfig);
      zdtest::WriteFile("INPUT.ZDH", captures[k]);
      auto start = Clock::now();
      ASSERT_EQ(Wait(StartBuild()), 0);
      took.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      made[k] = ReadSaved();
    }
  }
  ASSERT_NE(made[0]["REPORT.ZDH"], made[1]["REPORT.ZDH"]);
  ASSERT_NE(made[0]["DATABASE.ZDH"], made[1]["DATABASE.ZDH"]);
  ASSERT_NE(made[0]["CONFIG.ZDH"], made[1]["CONFIG.ZDH"]);
  // The first builds find a cold machine; the quickest one is nearer what the runs take.
  const double window = *std::min_element(took.begin(), took.end()) * 1.1;

  // The runs alternate between the captures, so every run has something to replace; each is
  // killed at a random moment of a whole build's time, or a little after it.
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> moment(0.0, window);
  int killed = 0, untouched = 0, mixed = 0, replaced = 0;
  const int runs = Runs();
  for (int run = 0; run < runs; ++run) {
    const int k = run % 2;
    const auto before = ReadSaved();
    zdtest::WriteFile("INPUT.ZDH", captures[k]);
    pid_t pid = StartBuild();
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::duration<double, std::micro>(moment(random)));
    kill(pid, SIGKILL);
    int status = Wait(pid);
    ASSERT_TRUE(status == 0 || status == -SIGKILL) << "run " << run << " ended with " << status;
    if (status != 0) ++killed;
    const auto after = ReadSaved();
    int old = 0, fresh = 0;
    for (const char* name : Saved) {
      const std::string& now = after.at(name);
      bool isOld = now == before.at(name), isNew = now == made[k].at(name);
      ASSERT_TRUE(isOld || isNew) << "run " << run << ": " << name << " is neither the old nor the "
                                  << "new file (" << now.size() << " bytes)";
      old += isOld && !isNew;
      fresh += isNew && !isOld;
    }
    if (fresh == 0)
      ++untouched;
    else if (old == 0)
      ++replaced;
    else
      ++mixed;
  }
  std::printf("%d runs, %d killed: %d left every file as it was, %d replaced some, %d all\n",
              runs, killed, untouched, mixed, replaced);
  EXPECT_GT(killed, 0) << "no run was killed before its end";

  // A run that is let finish replaces every leftover and makes the new files.
  const int k = runs % 2;
  zdtest::WriteFile("INPUT.ZDH", captures[k]);
  ASSERT_EQ(Wait(StartBuild()), 0);
  EXPECT_EQ(ReadSaved(), made[k]);
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

}  // namespace

// Two builds started at once, each on its own capture: the second one that finds the first
// still running ends without touching a file, so the files always come from one whole build.
TEST(BuildsAtOnce, NeverLeaveTheFilesOfTwoBuildsMixed) {
  zdtest::ScratchDir dir;
  const std::string captures[2] = {BigCapture('A', 3011), BigCapture('B', 3012)};
  std::map<std::string, std::string> made[2];
  for (int k = 0; k < 2; ++k) {
    zdtest::WriteFile("CONFIG.ZDH", StartConfig);
    zdtest::WriteFile("INPUT.ZDH", captures[k]);
    ASSERT_EQ(Wait(StartBuild()), 0);
    made[k] = ReadSaved();
  }
  int refused = 0;
  const int runs = Runs() / 2;
  for (int run = 0; run < runs; ++run) {
    const int k = run % 2;
    zdtest::WriteFile("INPUT.ZDH", captures[k]);
    pid_t first = StartBuild();
    // The second build reads the other capture, put in whole under the same name.
    zdtest::WriteFile("INPUT.ZDH.next", captures[1 - k]);
    std::filesystem::rename("INPUT.ZDH.next", "INPUT.ZDH");
    pid_t second = StartBuild();
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    const int statuses[2] = {Wait(first), Wait(second)};
    for (int status : statuses) {
      ASSERT_TRUE(status == 0 || status == 3) << "run " << run << " ended with " << status;
      refused += status == 3;
    }
    const auto after = ReadSaved();
    ASSERT_TRUE(after == made[0] || after == made[1]) << "run " << run << ": mixed files";
  }
  std::printf("%d pairs of builds, %d builds refused\n", runs, refused);
  EXPECT_GT(refused, 0) << "no two builds ever overlapped";
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}
