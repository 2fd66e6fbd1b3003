// Whole-file saves: the new file is on the disk before it replaces the old one, the rename is
// on the disk before the save counts as done, and a flush that fails is a failed save.
#include <gtest/gtest.h>

#include <limits.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "errorexit_throws.h"
#include "safefile.h"
#include "scratch.h"
#include "zdcomm.h"

namespace {

using zdtest::ReadFile;
using zdtest::WriteFile;

// What each flush saw: the path it flushed and the real file's bytes at that moment.
struct Flush {
  std::string path;
  std::string fileThen;
};

std::vector<Flush> Flushes;
std::string Watched;  // the file whose bytes each flush notes
int FailingFlush = 0;  // 1-based number of the flush that fails; 0: none

std::string PathOf(int fd) {
  char link[64], target[PATH_MAX] = {};
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, target, sizeof target - 1);
  return n > 0 ? std::filesystem::path(std::string(target, n)).filename().string() : "?";
}

int RecordingSync(int fd) {
  Flushes.push_back({PathOf(fd), zdtest::Exists(Watched) ? ReadFile(Watched) : "(none)"});
  if (static_cast<int>(Flushes.size()) == FailingFlush) {
    errno = EIO;
    return -1;
  }
  return ::fsync(fd);
}

class SafeSave : public ::testing::Test {
 protected:
  void SetUp() override {
    Flushes.clear();
    FailingFlush = 0;
    SafeFile::Sync = RecordingSync;
  }
  void TearDown() override { SafeFile::Sync = ::fsync; }

  // Runs a save; the fatal message, or "" when it returned.
  static std::string Run(const std::function<void()>& save) {
    try {
      save();
    } catch (const zdtest::FatalExit& e) {
      return e.what();
    }
    return "";
  }
  static std::vector<std::string> Leftovers() {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      std::string name = entry.path().filename().string();
      if (name.size() > 4 && (name.ends_with(".new") || name.ends_with(".old")))
        found.push_back(name);
    }
    return found;
  }

  zdtest::ScratchDir dir_;
};

void SmallBase(int planets) {
  ClearTables();
  std::strcpy(MyOwnerId, "#7");
  NumPlanets = static_cast<int16_t>(planets);
  for (int i = 1; i <= planets; ++i) Planets[i].XCord = static_cast<int16_t>(i);
  MaxXCord = MaxYCord = 18;
}

TEST_F(SafeSave, TheNewFileIsFlushedBeforeTheRenameAndTheDirectoryAfterIt) {
  SmallBase(1);
  SaveBase();
  const std::string old = ReadFile("DATABASE.ZDH");
  Watched = "DATABASE.ZDH";
  Flushes.clear();
  SmallBase(2);
  ASSERT_EQ(Run(SaveBase), "");
  const std::string now = ReadFile("DATABASE.ZDH");
  ASSERT_NE(now, old);
  ASSERT_EQ(Flushes.size(), 2u);
  EXPECT_TRUE(Flushes[0].path.starts_with("DATABASE.ZDH.") && Flushes[0].path.ends_with(".new"))
      << Flushes[0].path;
  EXPECT_EQ(Flushes[0].fileThen, old);
  EXPECT_EQ(Flushes[1].path, std::filesystem::current_path().filename().string());
  EXPECT_EQ(Flushes[1].fileThen, now);
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(SafeSave, AFailedFlushIsAFailedSaveThatKeepsTheOldFile) {
  struct Case {
    const char* what;
    const char* file;
    std::function<void()> save;
    std::function<void()> change;  // what makes the new contents differ from the old
    const char* message;
  };
  const Case cases[] = {
      {"database", "DATABASE.ZDH", SaveBase, [] { SmallBase(3); },
       "Unable to write DATABASE.ZDH file; the old file is kept."},
      {"configuration", "CONFIG.ZDH", SaveCFGData, [] { CurrYear = 3017; },
       "Unable to write CONFIG.ZDH; the old file is kept."},
  };
  for (const Case& c : cases) {
    for (int failing : {1, 2}) {  // the new file's flush, the directory's flush
      for (bool oldFile : {true, false}) {
        SCOPED_TRACE(std::string(c.what) + (failing == 1 ? ", file flush" : ", directory flush") +
                     (oldFile ? ", old file" : ", no old file"));
        std::filesystem::remove(c.file);
        SmallBase(1);
        CurrYear = 3010;
        if (oldFile) {
          SafeFile::Sync = ::fsync;
          c.save();
          SafeFile::Sync = RecordingSync;
        }
        const std::string before = oldFile ? ReadFile(c.file) : "";
        Flushes.clear();
        FailingFlush = failing;
        c.change();
        EXPECT_EQ(Run(c.save), c.message);
        EXPECT_EQ(zdtest::Exists(c.file), oldFile);
        if (oldFile) {
          EXPECT_EQ(ReadFile(c.file), before);
        }
        EXPECT_TRUE(Leftovers().empty());
        FailingFlush = 0;
      }
    }
  }
}

TEST_F(SafeSave, LeftoversOfAKilledSaveAreRemovedNeverRead) {
  SmallBase(1);
  SaveBase();
  // A run killed in the middle of a save leaves its temporary file and the old file's
  // second name behind; a save still running holds its own.
  WriteFile("DATABASE.ZDH.aB3xYz.new", "ZDHELP 1 half a file");
  WriteFile("DATABASE.ZDH.aB3xYz.old", "ZDHELP 1 an older file");
  WriteFile("DATABASE.ZDH.live01.new", "ZDHELP 1 a save in progress");
  std::FILE* live = std::fopen("DATABASE.ZDH.live01.new", "r");
  ASSERT_NE(live, nullptr);
  ASSERT_EQ(flock(fileno(live), LOCK_SH), 0);
  SmallBase(2);
  ASSERT_EQ(Run(SaveBase), "");
  const std::string saved = ReadFile("DATABASE.ZDH");
  EXPECT_EQ(Leftovers(), std::vector<std::string>{"DATABASE.ZDH.live01.new"});
  std::fclose(live);
  ClearTables();
  LoadBase();
  EXPECT_EQ(NumPlanets, 2);
  EXPECT_EQ(saved.substr(0, 11), "ZDHELP 1 #7");
}

// A save killed between giving the old file its second name and the rename leaves that name
// behind, a second link of the very file the next save replaces: it goes in that save.
TEST_F(SafeSave, ASecondNameLeftByAKilledSaveGoesInTheNextSave) {
  SmallBase(1);
  SaveBase();
  ASSERT_EQ(link("DATABASE.ZDH", "DATABASE.ZDH.kiLL01.old"), 0);
  SmallBase(2);
  ASSERT_EQ(Run(SaveBase), "");
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// Files saved together: each new one is on the disk before the first old one is replaced,
// the directory is flushed once after the last rename, and a failure anywhere replaces none.
TEST_F(SafeSave, FilesSavedTogetherAreAllFlushedBeforeTheFirstRename) {
  WriteFile("A.ZDH", "old a");
  WriteFile("B.ZDH", "old b");
  Watched = "A.ZDH";
  for (int failing = 0; failing <= 3; ++failing) {
    SCOPED_TRACE("failing flush " + std::to_string(failing));
    Flushes.clear();
    FailingFlush = failing;
    SafeFile a("A.ZDH", "wb"), b("B.ZDH", "wb");
    ASSERT_TRUE(a.ok() && b.ok());
    std::fputs("new a", a.get());
    std::fputs("new b", b.get());
    SafeFile* both[] = {&a, &b};
    const bool saved = SafeFile::CommitTogether(both, 2);
    EXPECT_EQ(saved, failing == 0);
    ASSERT_EQ(Flushes.size(), failing == 0 ? 3u : static_cast<std::size_t>(failing));
    const char* const flushed[] = {"A.ZDH.", "B.ZDH.", ""};
    for (std::size_t i = 0; i < Flushes.size(); ++i) {
      if (i < 2) {
        EXPECT_TRUE(Flushes[i].path.starts_with(flushed[i])) << Flushes[i].path;
        EXPECT_EQ(Flushes[i].fileThen, "old a");
      } else {
        EXPECT_EQ(Flushes[i].path, std::filesystem::current_path().filename().string());
        EXPECT_EQ(Flushes[i].fileThen, "new a");
      }
    }
    EXPECT_EQ(ReadFile("A.ZDH"), saved ? "new a" : "old a");
    EXPECT_EQ(ReadFile("B.ZDH"), saved ? "new b" : "old b");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    WriteFile("A.ZDH", "old a");
    WriteFile("B.ZDH", "old b");
  }
}

// Saves that overlap, as two programs that ignore each other would run them, each get a
// temporary file of their own; the file is whole and one of theirs after both.
TEST_F(SafeSave, OverlappingSavesNeverShareATemporaryFile) {
  SafeFile::Sync = ::fsync;
  SafeFile first("CONFIG.ZDH", "wb");
  SafeFile second("CONFIG.ZDH", "wb");
  ASSERT_TRUE(first.ok() && second.ok());
  std::fputs("first", first.get());
  std::fputs("second", second.get());
  EXPECT_TRUE(second.commit());
  EXPECT_TRUE(first.commit());
  EXPECT_EQ(ReadFile("CONFIG.ZDH"), "first");
  EXPECT_TRUE(Leftovers().empty());
}

}  // namespace
