// Keeping a turn: the three files compressed under history/<year>/, a second keep of the year
// replacing the entry whole, and a keep that fails leaving the build's files and any older
// entry as they were.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dosdir.h"
#include "dosfile.h"
#include "gzipbytes.h"
#include "keepturn.h"
#include "safefile.h"
#include "scratch.h"
#include "turnfixture.h"

namespace {

using zdtest::ReadFile;

// gzip itself unpacks the kept file: the entry is plain gzip a player can read.
std::string Gunzip(const std::string& path) {
  std::string bytes;
  std::FILE* p = popen(("gzip -dc " + path).c_str(), "r");
  if (!p) return "(gzip did not start)";
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) bytes.append(buf, n);
  return pclose(p) == 0 ? bytes : "(gzip failed)";
}

// Every file under a directory with its bytes.
std::map<std::string, std::string> Tree(const std::string& dir) {
  std::map<std::string, std::string> files;
  if (!zdtest::Exists(dir)) return files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    files[e.path().string()] = e.is_regular_file() ? ReadFile(e.path().string()) : "(dir)";
  return files;
}

zdtest::FixtureTurn Turn(const char* capture, int prod) {
  zdtest::FixtureTurn t;
  t.capture = capture;
  t.report = std::string("report of ") + capture;
  t.planets = {{"#2", prod, prod + 10, 5, 3, 1, "3005 "}};
  t.fleets = {{0, 2, 3}};
  return t;
}

int (*const DefaultExchange)(const char*, const char*) = ExchangeNames;

int FailingFlush = 0, FlushCount = 0;
int CountingSync(int fd) {
  if (++FlushCount == FailingFlush) {
    errno = ENOSPC;
    return -1;
  }
  return ::fsync(fd);
}

class KeepTurnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FailingFlush = FlushCount = 0;
    SafeFile::Sync = CountingSync;
    CommitHandle = CountingSync;
  }
  void TearDown() override {
    SafeFile::Sync = ::fsync;
    CommitHandle = ::fsync;
  }
  zdtest::ScratchDir dir;
};

TEST_F(KeepTurnTest, KeepsTheThreeFilesCompressed) {
  zdtest::WriteTurn(Turn("the capture\r\n", 40));
  std::string problem;
  ASSERT_TRUE(zdtest::KeepWrittenTurn(3005, &problem)) << problem;
  for (const char* name : KeptFiles) {
    const std::string kept = "history/3005/" + std::string(name) + ".gz";
    EXPECT_EQ(KeptPath(3005, name), kept);
    EXPECT_EQ(Gunzip(kept), ReadFile(name)) << name;
  }
  // Nothing else under history/: no leftovers of the staging.
  EXPECT_EQ(Tree("history").size(), 4u);
}

TEST_F(KeepTurnTest, ASecondKeepOfTheYearReplacesTheEntryWhole) {
  zdtest::WriteTurn(Turn("first", 40));
  std::string problem;
  ASSERT_TRUE(zdtest::KeepWrittenTurn(3005, &problem)) << problem;
  zdtest::WriteTurn(Turn("second", 55));
  ASSERT_TRUE(zdtest::KeepWrittenTurn(3005, &problem)) << problem;
  for (const char* name : KeptFiles)
    EXPECT_EQ(Gunzip(KeptPath(3005, name)), ReadFile(name)) << name;
  EXPECT_EQ(Gunzip(KeptPath(3005, "INPUT.ZDH")), "second");
  EXPECT_EQ(Tree("history").size(), 4u);
}

// A file system that cannot swap two names: the old entry steps aside for the new one.
TEST_F(KeepTurnTest, WithoutASwapOfNamesTheEntryIsReplacedAsWell) {
  ExchangeNames = [](const char*, const char*) {
    errno = EINVAL;
    return -1;
  };
  zdtest::WriteTurn(Turn("first", 40));
  std::string problem;
  const bool first = zdtest::KeepWrittenTurn(3005, &problem);
  zdtest::WriteTurn(Turn("second", 55));
  const bool second = zdtest::KeepWrittenTurn(3005, &problem);
  ExchangeNames = DefaultExchange;
  ASSERT_TRUE(first && second) << problem;
  for (const char* name : KeptFiles)
    EXPECT_EQ(Gunzip(KeptPath(3005, name)), ReadFile(name)) << name;
  EXPECT_EQ(Tree("history").size(), 4u);
}

TEST_F(KeepTurnTest, OtherYearsStayAsTheyWere) {
  zdtest::WriteTurn(Turn("year one", 40));
  std::string problem;
  ASSERT_TRUE(zdtest::KeepWrittenTurn(3004, &problem)) << problem;
  const auto before = Tree("history/3004");
  zdtest::WriteTurn(Turn("year two", 41));
  ASSERT_TRUE(zdtest::KeepWrittenTurn(3005, &problem)) << problem;
  EXPECT_EQ(Tree("history/3004"), before);
}

// A failure at every flush of the keep in turn, as a full disk gives it: the keep reports
// it, the build's files and the year's older entry are untouched, nothing half-made stays.
TEST_F(KeepTurnTest, AFailedFlushLeavesTheOldEntryAndTheBuildsFiles) {
  zdtest::WriteTurn(Turn("old turn", 40));
  std::string problem;
  ASSERT_TRUE(zdtest::KeepWrittenTurn(3005, &problem)) << problem;
  const auto oldEntry = Tree("history");
  FlushCount = 0;
  zdtest::WriteTurn(Turn("new turn", 70));
  const int flushesOfTheBuild = FlushCount;
  ASSERT_TRUE(zdtest::KeepWrittenTurn(3005, &problem)) << problem;  // how many flushes a whole keep makes
  const int flushesOfAKeep = FlushCount - flushesOfTheBuild;
  ASSERT_GE(flushesOfAKeep, 4);
  for (int failing = 1; failing <= flushesOfAKeep; ++failing) {
    SCOPED_TRACE("failing flush " + std::to_string(failing));
    std::filesystem::remove_all("history");
    FlushCount = 0;
    zdtest::WriteTurn(Turn("old turn", 40));
    ASSERT_TRUE(zdtest::KeepWrittenTurn(3005, &problem)) << problem;
    zdtest::WriteTurn(Turn("new turn", 70));
    const auto build = std::map<std::string, std::string>{
        {"DATABASE.ZDH", ReadFile("DATABASE.ZDH")},
        {"INPUT.ZDH", ReadFile("INPUT.ZDH")},
        {"REPORT.ZDH", ReadFile("REPORT.ZDH")}};
    FlushCount = 0;
    FailingFlush = failing;
    problem.clear();
    const bool kept = zdtest::KeepWrittenTurn(3005, &problem);
    FailingFlush = 0;
    EXPECT_FALSE(kept);
    EXPECT_NE(problem.find("No space left on device"), std::string::npos) << problem;
    for (const auto& [name, bytes] : build) EXPECT_EQ(ReadFile(name), bytes) << name;
    const auto now = Tree("history");
    // Either the old entry whole, or (a failure after the swap, when only the directory's
    // flush failed) the new one whole: never a mix, never a leftover.
    if (now != oldEntry) {
      ASSERT_EQ(now.size(), 4u);
      for (const char* name : KeptFiles)
        EXPECT_EQ(Gunzip(KeptPath(3005, name)), ReadFile(name)) << name;
    }
  }
}

TEST_F(KeepTurnTest, AHistoryThatIsNoDirectoryIsReported) {
  zdtest::WriteTurn(Turn("a turn", 40));
  zdtest::WriteFile("history", "a file in the way");
  std::string problem;
  EXPECT_FALSE(zdtest::KeepWrittenTurn(3005, &problem));
  EXPECT_NE(problem.find("history/.3005.new"), std::string::npos) << problem;
  EXPECT_EQ(ReadFile("history"), "a file in the way");
}

// What each flush of a keep flushed (the path below the scratch directory) and whether the
// year's entry held the new turn at that moment.
struct KeepFlush {
  std::string path;
  bool newInPlace;
};
std::vector<KeepFlush> KeepFlushes;

int NotingSync(int fd) {
  char link[64], target[4096] = {};
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, target, sizeof target - 1);
  std::string path = n > 0 ? std::string(target, static_cast<std::size_t>(n)) : "?";
  const std::string here = std::filesystem::current_path().string() + "/";
  if (path.starts_with(here)) path = path.substr(here.size());
  KeepFlushes.push_back({path, Gunzip(KeptPath(3005, "INPUT.ZDH")) == "new turn"});
  return ::fsync(fd);
}

// Every kept file is on the disk before its entry's names are, the entry's names before it
// takes the year's place, and the swap before the keep is done: one flush for each.
TEST_F(KeepTurnTest, EachFileThenTheEntryThenHistoryIsFlushed) {
  for (bool swaps : {true, false}) {
    SCOPED_TRACE(swaps ? "names swapped in one step" : "the old entry steps aside");
    std::filesystem::remove_all("history");
    zdtest::WriteTurn(Turn("old turn", 40));
    std::string problem;
    ASSERT_TRUE(zdtest::KeepWrittenTurn(3005, &problem)) << problem;
    zdtest::WriteTurn(Turn("new turn", 70));
    if (!swaps)
      ExchangeNames = [](const char*, const char*) {
        errno = EINVAL;
        return -1;
      };
    KeepFlushes.clear();
    CommitHandle = NotingSync;
    const bool kept = zdtest::KeepWrittenTurn(3005, &problem);
    CommitHandle = CountingSync;
    ExchangeNames = DefaultExchange;
    ASSERT_TRUE(kept) << problem;
    ASSERT_EQ(KeepFlushes.size(), 5u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(KeepFlushes[i].path, std::string("history/.3005.new/") + KeptFiles[i] + ".gz");
      EXPECT_FALSE(KeepFlushes[i].newInPlace);
    }
    EXPECT_EQ(KeepFlushes[3].path, "history/.3005.new");
    EXPECT_FALSE(KeepFlushes[3].newInPlace);
    EXPECT_EQ(KeepFlushes[4].path, "history");
    EXPECT_TRUE(KeepFlushes[4].newInPlace);
  }
}

// A keep cut off where two directories cannot swap names leaves the year's new entry and its
// old one beside each other, perhaps without the year's own (a RECEIPT.ZDH.gz added to an
// entry later is no harm). The next keep, of any year, puts the whole entry back.
TEST_F(KeepTurnTest, TheNextKeepMendsWhatACutOffKeepLeft) {
  struct Case {
    const char* what;
    const char* newAt;  // where the year's new entry and its old one stand after the cut
    const char* oldAt;
    const char* spoil;  // a kept file removed, or ""
    const char* left;   // the capture of the 3005 entry afterwards
  } cases[] = {
      {"cut between the renames", "history/.3005.new", "history/.3005.old", "", "new turn"},
      {"the new entry not whole", "history/.3005.new", "history/.3005.old",
       "history/.3005.new/DATABASE.ZDH.gz", "old turn"},
      {"cut before the first rename", "history/.3005.new", "history/3005", "", "old turn"},
      {"cut after the second rename", "history/3005", "history/.3005.old", "", "new turn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("history");
    std::string problem;
    zdtest::WriteTurn(Turn("old turn", 40));
    ASSERT_TRUE(zdtest::KeepWrittenTurn(3005, &problem)) << problem;
    zdtest::WriteFile("history/3005/RECEIPT.ZDH.gz", "a receipt");
    std::filesystem::rename("history/3005", "history/old");
    zdtest::WriteTurn(Turn("new turn", 70));
    ASSERT_TRUE(zdtest::KeepWrittenTurn(3005, &problem)) << problem;
    zdtest::WriteFile("history/3005/RECEIPT.ZDH.gz", "a receipt");
    std::filesystem::rename("history/3005", "history/new");
    std::filesystem::rename("history/new", c.newAt);
    std::filesystem::rename("history/old", c.oldAt);
    if (c.spoil[0]) std::filesystem::remove_all(c.spoil);
    zdtest::WriteTurn(Turn("next year", 80));
    ASSERT_TRUE(zdtest::KeepWrittenTurn(3006, &problem)) << problem;
    EXPECT_EQ(Gunzip(KeptPath(3005, "INPUT.ZDH")), c.left);
    EXPECT_EQ(ReadFile("history/3005/RECEIPT.ZDH.gz"), "a receipt");
    EXPECT_EQ(Gunzip(KeptPath(3006, "INPUT.ZDH")), "next year");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator("history"))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"3005", "3006"}));
  }
}

// The keep takes the bytes it is given: what the build read and wrote, not what stands in
// the directory when it keeps them.
TEST_F(KeepTurnTest, KeepsTheBytesItIsGiven) {
  std::string packed[3];
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(GzipBytes(std::string("bytes of ") + KeptFiles[i], packed[i]));
  zdtest::WriteTurn(Turn("another capture", 40));
  std::string problem;
  ASSERT_TRUE(KeepTurn(3005, packed, &problem)) << problem;
  for (const char* name : KeptFiles)
    EXPECT_EQ(Gunzip(KeptPath(3005, name)), std::string("bytes of ") + name);
}

}  // namespace
