// The real program: "zdhinout build" in a directory of its own, with no keyboard.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include "builder_support.h"
#include "gzipbytes.h"

namespace {

// Runs the program in the test's directory (after `prefix`, such as variables of the
// environment); returns its exit status.
int RunBuild(const std::string& prefix = "") {
  std::string command =
      prefix + " '" + ZDHINOUT_PATH + "' build </dev/null >out.txt 2>err.txt";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Gunzip(const std::string& path) {
  std::string plain;
  return GunzipBytes(zdtest::ReadFile(path), plain, 1 << 24) ? plain : "(not gzip)";
}

std::vector<std::string> Leftovers() {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".new") || name.ends_with(".old")) found.push_back(name);
  }
  return found;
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

// A full disk at any of the turn's three files, or at the directory that takes their new
// names, replaces none of them, and the message says so.
TEST_F(BuilderTest, AFullDiskReplacesNoneOfTheTurnsFiles) {
  const std::string here = std::filesystem::current_path().filename().string();
  for (const std::string& full : {std::string("REPORT.ZDH"), std::string("CONFIG.ZDH"),
                                  std::string("DATABASE.ZDH"), here}) {
    SCOPED_TRACE(full);
    WriteFileBytes("DATABASE.ZDH", "old database");
    WriteFileBytes("REPORT.ZDH", "old report");
    WriteFileBytes("CONFIG.ZDH", "1 2 0 3000 0 3011");
    WriteFileBytes("INPUT.ZDH", Capture().Text());
    WriteFileBytes("disk-full", "");
    // A sanitizer build wants its runtime first; the preloaded shim comes before it.
    const std::string env = "LD_PRELOAD='" DISKFULL_SHIM "' ZDH_TEST_DISK_FULL=disk-full "
                            "ZDH_TEST_DISK_FULL_NAME='" + full + "' "
                            "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\"";
    EXPECT_EQ(RunBuild(env), 3);
    const std::string out = ReadFileBytes("out.txt");
    EXPECT_TRUE(out.starts_with("Unable to write REPORT.ZDH, CONFIG.ZDH and DATABASE.ZDH (No "
                                "space left on device); the old files are kept.\n"))
        << out;
    EXPECT_EQ(ReadFileBytes("DATABASE.ZDH"), "old database");
    EXPECT_EQ(ReadFileBytes("REPORT.ZDH"), "old report");
    EXPECT_EQ(ReadFileBytes("CONFIG.ZDH"), "1 2 0 3000 0 3011");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists("history"));
  }
  // With room again, the build makes all three.
  std::filesystem::remove("disk-full");
  ASSERT_EQ(RunBuild(), 0) << ReadFileBytes("out.txt");
  EXPECT_EQ(ReadFileBytes("CONFIG.ZDH"), "1 2 0 3000 0 3012");
  EXPECT_EQ(ReadFileBytes("REPORT.ZDH").size(), 3u * 80);
}

// A directory the player cannot write: the reason is named.
TEST_F(BuilderTest, AReadOnlyDirectoryIsNamedWithTheReason) {
  WriteFileBytes("CONFIG.ZDH", "1 2 0 3000 0 3011");
  WriteFileBytes("INPUT.ZDH", Capture().Text());
  std::string prefix;
  if (geteuid() == 0) {  // root writes anywhere: the build runs as nobody
    if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "no setpriv";
    prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  }
  // The output files are made before the directory is closed to writing.
  WriteFileBytes("out.txt", "");
  WriteFileBytes("err.txt", "");
  chmod("out.txt", 0666);
  chmod("err.txt", 0666);
  chmod(".", 0555);
  const int status = RunBuild(prefix);
  chmod(".", 0755);
  EXPECT_EQ(status, 3);
  EXPECT_TRUE(ReadFileBytes("out.txt").starts_with(
      "Unable to open REPORT.ZDH file for output (Permission denied).\n"))
      << ReadFileBytes("out.txt");
  EXPECT_EQ(ReadFileBytes("CONFIG.ZDH"), "1 2 0 3000 0 3011");
}

// The capture kept with the turn is the one the build read, byte for byte, even when
// another one takes its name while the build runs.
TEST_F(BuilderTest, TheKeptCaptureIsTheOneTheBuildRead) {
  WriteFileBytes("CONFIG.ZDH", "1 3 2400 3005 0 3011");
  const std::string read = Capture().Text();
  Capture other;
  other.report.insert(other.report.begin() + 1, "Another turn's report line");
  ASSERT_EQ(mkfifo("INPUT.ZDH", 0600), 0);
  std::future<int> build = std::async(std::launch::async, [] { return RunBuild(); });
  // The build has the capture open once the FIFO takes a writer without waiting.
  int fd = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((fd = open("INPUT.ZDH", O_WRONLY | O_NONBLOCK)) < 0 && errno == ENXIO &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_GE(fd, 0);
  WriteFileBytes("INPUT.ZDH.next", other.Text());
  std::filesystem::rename("INPUT.ZDH.next", "INPUT.ZDH");
  fcntl(fd, F_SETFL, 0);
  ASSERT_EQ(write(fd, read.data(), read.size()), static_cast<ssize_t>(read.size()));
  close(fd);
  ASSERT_EQ(build.get(), 0) << ReadFileBytes("out.txt");
  EXPECT_EQ(Gunzip("history/3012/INPUT.ZDH.gz"), read);
  EXPECT_EQ(Gunzip("history/3012/REPORT.ZDH.gz"), ReadFileBytes("REPORT.ZDH"));
  EXPECT_EQ(Gunzip("history/3012/DATABASE.ZDH.gz"), ReadFileBytes("DATABASE.ZDH"));
}

// A turn that cannot be kept is a warning, in plain text when the output is a file.
TEST_F(BuilderTest, TheWarningOfATurnNotKeptIsPlainTextInAFile) {
  WriteFileBytes("CONFIG.ZDH", "1 3 2400 3005 0 3011");
  WriteFileBytes("INPUT.ZDH", Capture().Text());
  WriteFileBytes("history", "a file in the way");
  ASSERT_EQ(RunBuild(), 0);
  EXPECT_EQ(ReadFileBytes("out.txt"),
            "\r\nWarning: the turn of 3012 was not kept in history/: cannot make "
            "history/.3012.new (Not a directory).\r\n");
}

}  // namespace
