// Where zdhelp finds ZDHELP.HLP: the current directory, beside the program, then the data
// directory of the installation the program belongs to.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "helpfile.h"
#include "process.h"
#include "scratch.h"

namespace fs = std::filesystem;
using zdtest::ScratchDir;
using zdtest::WriteFile;

namespace {

const char* const Topic = ".topic 0 Help\nfrom %s\n";

// A help file whose one topic says where it lies.
void PutHelpFile(const fs::path& dir, const std::string& where) {
  fs::create_directories(dir);
  char text[200];
  std::snprintf(text, sizeof text, Topic, where.c_str());
  WriteFile((dir / "ZDHELP.HLP").string(), text);
}

// The text of the help file that the lookup found; empty when it opens nothing.
std::string Found(const std::vector<std::string>& programs) {
  HelpFile file;
  if (!file.Open(FindHelpFile(programs))) return "";
  return file.Topic(0).Text;
}

// An installation under prefix/: bin/zdhelp and share/zdhelper/ZDHELP.HLP.
struct Installation {
  explicit Installation(const fs::path& prefix) : program((prefix / "bin" / "zdhelp").string()) {
    fs::create_directories(prefix / "bin");
    WriteFile(program, "");
    PutHelpFile(prefix / "share" / "zdhelper", "installed");
  }
  std::string program;
};

}  // namespace

TEST(HelpLookup, TheCurrentDirectoryComesFirst) {
  ScratchDir scratch;
  Installation installed(fs::path(scratch.path()) / "prefix");
  PutHelpFile(fs::path(scratch.path()) / "prefix" / "bin", "beside");
  PutHelpFile(scratch.path(), "current");
  EXPECT_EQ(Found({installed.program, installed.program}), "from current");
}

TEST(HelpLookup, BesideTheProgramBeforeTheInstalledOne) {
  ScratchDir scratch;
  Installation installed(fs::path(scratch.path()) / "prefix");
  PutHelpFile(fs::path(scratch.path()) / "prefix" / "bin", "beside");
  EXPECT_EQ(Found({installed.program, ""}), "from beside");
}

TEST(HelpLookup, TheInstalledOneFromAnotherDirectory) {
  ScratchDir scratch;
  Installation installed(fs::path(scratch.path()) / "prefix");
  fs::create_directories("elsewhere");
  fs::current_path("elsewhere");
  EXPECT_EQ(Found({installed.program, installed.program}), "from installed");
}

// Started through PATH, argv[0] has no directory: the program's own file tells where it is.
TEST(HelpLookup, AProgramStartedByNameIsFoundThroughItsOwnFile) {
  ScratchDir scratch;
  Installation installed(fs::path(scratch.path()) / "prefix");
  EXPECT_EQ(Found({"zdhelp", installed.program}), "from installed");
  EXPECT_EQ(Found({"zdhelp", ""}), "");
}

// Started through a link in another directory: beside the link first, then the installation
// that the real file belongs to.
TEST(HelpLookup, BothPlacesOfTheProgramAreTried) {
  ScratchDir scratch;
  Installation installed(fs::path(scratch.path()) / "prefix");
  PutHelpFile(fs::path(scratch.path()) / "link", "link");
  EXPECT_EQ(Found({(fs::path(scratch.path()) / "link" / "zdhelp").string(), installed.program}),
            "from link");
  fs::remove(fs::path(scratch.path()) / "link" / "ZDHELP.HLP");
  EXPECT_EQ(Found({(fs::path(scratch.path()) / "link" / "zdhelp").string(), installed.program}),
            "from installed");
}

TEST(HelpLookup, NowhereGivesTheNameThatFailsToOpen) {
  ScratchDir scratch;
  fs::create_directories("bin");
  EXPECT_EQ(FindHelpFile({"bin/zdhelp", ""}), "ZDHELP.HLP");
  EXPECT_EQ(Found({"bin/zdhelp", ""}), "");
  EXPECT_EQ(Found({}), "");
}

TEST(HelpLookup, ADirectoryOfTheNameIsNotTheHelpFile) {
  ScratchDir scratch;
  Installation installed(fs::path(scratch.path()) / "prefix");
  fs::create_directories("ZDHELP.HLP");
  EXPECT_EQ(Found({installed.program, ""}), "from installed");
}

TEST(ProgramFile, IsTheRunningProgram) {
  const std::string file = ProgramFile();
  ASSERT_FALSE(file.empty());
  EXPECT_TRUE(fs::path(file).is_absolute());
  EXPECT_TRUE(fs::equivalent(file, LOOKUP_TEST_PROGRAM)) << file;
}
