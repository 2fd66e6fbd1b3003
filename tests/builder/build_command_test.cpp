// The real program: "zdhinout build" in a directory of its own, with no keyboard.
#include <sys/wait.h>

#include <cstdlib>

#include "builder_support.h"

namespace {

// Runs the program in the test's directory; returns its exit status.
int RunBuild() {
  std::string command = std::string("'") + ZDHINOUT_PATH + "' build </dev/null >out.txt 2>err.txt";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(BuilderTest, BuildCommandWritesTheDatabase) {
  WriteFileBytes("INPUT.ZDH", Capture().Text());
  WriteFileBytes("CONFIG.ZDH", "1 3 2400 3005 0 3011");
  ASSERT_EQ(RunBuild(), 0) << ReadFileBytes("out.txt");
  EXPECT_EQ(ReadFileBytes("CONFIG.ZDH"), "1 3 2400 3005 0 3012");
  EXPECT_EQ(ReadFileBytes("REPORT.ZDH").size(), 3u * 80);

  // What the program saved reads back as what the builder made here.
  ClearTables();
  LoadBase();
  EXPECT_STREQ(MyOwnerId, "#3");
  EXPECT_EQ(NumPlanets, 2);
  EXPECT_EQ(NumFleets, 4);
  EXPECT_EQ(NumStarbases, 1);
  EXPECT_EQ(NumStatusLines, 2);
  EXPECT_EQ(NumEmpireLines, 1);
  EXPECT_EQ(NumReptLines, 3);
  EXPECT_EQ(NumMyPlanets, 1);
  EXPECT_EQ(MaxXCord, 18);
  EXPECT_EQ(TaxRate, 25);
  EXPECT_EQ(EnterCmdsOn, 1);
  EXPECT_EQ(+Planets[2].Starbase, 1);
  EXPECT_EQ(+Fleets[4].Mission, 1);
  std::string database = ReadFileBytes("DATABASE.ZDH");
  EXPECT_EQ(database.substr(0, 12), "ZDHELP 1 #3 ");
  std::size_t header = database.find("25 25 1 ") + 8;
  EXPECT_EQ(database.size(), header + 2 * 78 + 4 * 44 + 91 + 3 * 81 + 243);
}

TEST_F(BuilderTest, FailedBuildCommandKeepsTheDatabase) {
  const std::string old = "ZDHELP 1 #3 0 0 0 0 0 0 0 45 45 0 0 1 " + std::string(243, '\0');
  WriteFileBytes("DATABASE.ZDH", old);
  WriteFileBytes("REPORT.ZDH", "old report");
  WriteFileBytes("CONFIG.ZDH", "1 2 0 3000 0 3011");
  Capture cap;
  cap.fleets.back() = "not the end";  // the fleet list never ends
  WriteFileBytes("INPUT.ZDH", cap.Text());
  EXPECT_EQ(RunBuild(), 3);
  EXPECT_EQ(ReadFileBytes("out.txt"), "Unexpected EOF in input data file.\nPress any key to exit.\n");
  EXPECT_EQ(ReadFileBytes("DATABASE.ZDH"), old);
  EXPECT_EQ(ReadFileBytes("REPORT.ZDH"), "old report");
  EXPECT_EQ(ReadFileBytes("CONFIG.ZDH"), "1 2 0 3000 0 3011");
  for (const auto& entry : std::filesystem::directory_iterator("."))
    EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos) << entry.path();
}

TEST_F(BuilderTest, FuzzSeedIsAWholeCapture) {
  // The seed of the fuzz target, made by make_capture.py: every section, every record kind.
  std::filesystem::copy_file(FUZZ_SEED, "INPUT.ZDH");
  ASSERT_EQ(RunBuild(), 0) << ReadFileBytes("out.txt");
  ClearTables();
  LoadBase();
  EXPECT_EQ(NumPlanets, 5);
  EXPECT_EQ(NumFleets, 6);
  EXPECT_EQ(NumStarbases, 4);
  EXPECT_EQ(NumStatusLines, 6);
  EXPECT_EQ(NumEmpireLines, 4);
  EXPECT_EQ(NumReptLines, 12);
  EXPECT_EQ(+Planets[1].CurrProd, 100);  // the player's never-scouted home world
  EXPECT_EQ(+Fleets[3].Mission, 4);
  EXPECT_EQ(+Fleets[3].JoinTo, 12);
}

TEST_F(BuilderTest, BuildCommandWithoutCapture) {
  EXPECT_EQ(RunBuild(), 3);
  EXPECT_EQ(ReadFileBytes("out.txt"), "Unable to open INPUT.ZDH file for input.\nPress any key to exit.\n");
  EXPECT_FALSE(std::filesystem::exists("DATABASE.ZDH"));
}

}  // namespace
