// The driver's entry, run as a program: arguments, the menu, the baud prompt, fatal exits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "process.h"
#include "run.h"
#include "scratch.h"

namespace {

using zdtest::ReadFile;
using zdtest::RunProgram;
using zdtest::WriteFile;

const std::string Driver = ZDHINOUT_PATH;

TEST(Entry, ArgumentsInAnyCase) {
  struct Case {
    const char* arg;
    bool valid;
  } cases[] = {{"OUTPUT", true}, {"Input", true}, {"BUILD", true},
               {"outputx", false}, {"inp", false}, {"x", false}};
  for (const Case& c : cases) {
    zdtest::ScratchDir dir;
    zdtest::RunResult r = RunProgram(Driver, c.arg, "");
    bool invalid = r.out.find("Invalid agrument.  Must be input or output.\nPress any key to exit.\n") !=
                   std::string::npos;
    EXPECT_EQ(invalid, !c.valid) << c.arg << ": " << r.out;
    if (!c.valid) {
      EXPECT_EQ(r.status, 3) << c.arg;
      EXPECT_NE(r.err.find("Abnormal program termination"), std::string::npos);
    }
  }
}

TEST(Entry, EscAtTheMenuRewritesTheConfigAndEndsWithStatus3) {
  zdtest::ScratchDir dir;
  WriteFile("CONFIG.ZDH", "1 3");  // the rest stays at its start value 0
  zdtest::RunResult r = RunProgram(Driver, "", "x9\x1b");
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.out.find("\nEnter:  1 for input phase (includes building database)."), std::string::npos);
  EXPECT_NE(r.out.find("4 to enter baud rate (normally not required).\nx9"), std::string::npos);
  EXPECT_NE(r.out.find("x9\nPress any key to exit.\n"), std::string::npos);
  EXPECT_EQ(ReadFile("CONFIG.ZDH"), "1 3 0 0 0 0");
}

TEST(Entry, BaudPrompt) {
  struct Case {
    const char* keys;  // after the menu choice 4
    const char* baud;  // stored in CONFIG.ZDH
    int prompts;       // how often the question was asked
  } cases[] = {
      {"2400\r", "2400", 1},      {"2401\r0\r", "0", 2},  {"\r", "0", 1},
      {"abc\r", "0", 1},          {"192000\r", "19200", 1}, {"\b2400\r", "2400", 1},
      {"24{00\r", "2400", 1},     {"57600\r", "57600", 1}, {"1152\b\b\r", "0", 2},
      {"110\r", "110", 1},        {"960\b00\r", "9600", 1},
  };
  for (const Case& c : cases) {
    zdtest::ScratchDir dir;
    WriteFile("CONFIG.ZDH", "1 2 9600 3000 0 3004");
    zdtest::RunResult r = RunProgram(Driver, "", std::string("4") + c.keys + "0\r");
    EXPECT_EQ(r.status, 0) << c.keys;
    EXPECT_EQ(ReadFile("CONFIG.ZDH"), std::string("1 2 ") + c.baud + " 3000 0 3004") << c.keys;
    std::size_t count = 0, at = 0;
    const std::string question = "Enter baud rate for this BBS (0, 1200, 2400, 4800, 9600, 19200, 38400, 57600)";
    while ((at = r.out.find(question, at)) != std::string::npos) ++count, ++at;
    EXPECT_EQ(count, static_cast<std::size_t>(c.prompts)) << c.keys;
  }
}

TEST(Entry, BuildShowsNoScreens) {
  zdtest::ScratchDir dir;
  zdtest::RunResult r = RunProgram(Driver, "build", "");
  EXPECT_EQ(r.out.find("Welcome to the Zephran Dominion Helper"), std::string::npos);
  EXPECT_EQ(r.out.find("bugle call"), std::string::npos);
}

TEST(Entry, ProceduresStartThePhases) {
  zdtest::ScratchDir dir;
  std::string bin = Driver.substr(0, Driver.rfind('/'));
  for (const char* proc : {"zdhin", "zdhout"}) {
    zdtest::RunResult r = RunProgram(bin + "/" + proc, "", "");
    EXPECT_EQ(r.out.find("Invalid agrument"), std::string::npos) << proc;
    EXPECT_NE(r.status, -1) << proc;
  }
}

// While one driver runs (here the menu, waiting for a key), a second one in the same
// directory is told so and ends before it reads, writes or shows anything.
TEST(Entry, ASecondDriverInTheDirectoryEndsAndChangesNothing) {
  zdtest::ScratchDir dir;
  WriteFile("CONFIG.ZDH", "1 2 0 3000 0 3004");
  WriteFile("INPUT.ZDH", zdtest::ReadFile(SEED_CAPTURE));
  zdtest::Child first;
  ASSERT_TRUE(first.Start({Driver}, dir.path()));
  ASSERT_TRUE(first.WaitForOutput("4 to enter baud rate"));
  for (const char* arg : {"build", "output", "input", ""}) {
    zdtest::RunResult r = RunProgram(Driver, arg, "");
    EXPECT_EQ(r.status, 3) << arg;
    EXPECT_EQ(r.out,
              "zdhinout is running in this directory; end it first.\nPress any key to exit.\n")
        << arg;
    EXPECT_EQ(ReadFile("CONFIG.ZDH"), "1 2 0 3000 0 3004") << arg;
    EXPECT_FALSE(zdtest::Exists("DATABASE.ZDH")) << arg;
    EXPECT_FALSE(zdtest::Exists("REPORT.ZDH")) << arg;
  }
  first.Type("\x1b\x1b");
  EXPECT_EQ(first.Wait(), 3);
  // Once it has ended, the directory is free.
  zdtest::RunResult r = RunProgram(Driver, "build", "");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(zdtest::Exists("DATABASE.ZDH"));
}

// A lock file that cannot be written is no sign of another program.
TEST(Entry, ALockFileThatCannotBeWrittenHoldsNoProgramBack) {
  zdtest::ScratchDir dir;
  WriteFile("INPUT.ZDH", zdtest::ReadFile(SEED_CAPTURE));
  std::filesystem::create_directory("LOCK.ZDH");
  zdtest::RunResult r = RunProgram(Driver, "build", "");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(zdtest::Exists("DATABASE.ZDH"));
}

// When the fatal exit's own save of CONFIG.ZDH fails too, both errors are shown, the one that
// started the exit first. CONFIG.ZDH is a directory here, so it can be neither read nor
// replaced.
TEST(Entry, AFailedConfigSaveInTheFatalExitShowsTheFirstErrorFirst) {
  zdtest::ScratchDir dir;
  std::filesystem::create_directories("CONFIG.ZDH/inside");
  zdtest::RunResult r = RunProgram(Driver, "build", "");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out,
            "Unable to open INPUT.ZDH file for input.\n"
            "Unable to write CONFIG.ZDH; the old file is kept.\n"
            "Press any key to exit.\n");
}

// Every way the driver ends leaves its last line ended, and a fatal message starts a line
// of its own, whatever stood on the screen before it.
TEST(Entry, MessagesAtTheEndStandOnLinesOfTheirOwn) {
  struct Case {
    const char* what;
    const char* args;
    const char* keys;
    const char* expectedTail;
  } cases[] = {
      {"menu choice, then a fatal error", "", "2",
       "(normally not required).\n2\nUnable to open INPUT.ZDH file for input.\n"
       "Press any key to exit.\n"},
      {"ESC at the menu", "", "x9\x1b", "x9\nPress any key to exit.\n"},
      {"a port that cannot be opened", "input", "x",
       "Error opening COM2\n"
       "Running ZDH.BAT to set the correct COM port number may solve the problem.\n"},
  };
  for (const Case& c : cases) {
    zdtest::ScratchDir dir;
    setenv("ZDH_COM2", "/nonexistent/line", 1);
    zdtest::RunResult r = RunProgram(Driver, c.args, c.keys);
    unsetenv("ZDH_COM2");
    const std::string tail = c.expectedTail;
    ASSERT_GE(r.out.size(), tail.size()) << c.what << ": " << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << c.what;
  }
}

// The output phase reads the database before it opens the line: a damaged one ends it
// there (the line named here does not exist, so opening it would end the phase otherwise).
TEST(Entry, TheOutputPhaseRefusesADamagedDatabaseBeforeTheLine) {
  std::string good;
  {
    zdtest::ScratchDir dir;
    WriteFile("INPUT.ZDH", zdtest::ReadFile(SEED_CAPTURE));
    ASSERT_EQ(RunProgram(Driver, "build", "").status, 0);
    good = ReadFile("DATABASE.ZDH");
  }
  std::string fewer = good;
  // The header's fourth word is the planet count.
  std::size_t at = 0;
  for (int word = 0; word < 3; ++word) at = fewer.find(' ', at) + 1;
  const std::size_t end = fewer.find(' ', at);
  fewer.replace(at, end - at, std::to_string(std::stoi(fewer.substr(at, end - at)) - 1));
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {{"one byte short", good.substr(0, good.size() - 1)},
               {"one planet fewer counted", fewer}};
  for (const Case& c : cases) {
    zdtest::ScratchDir dir;
    WriteFile("DATABASE.ZDH", c.bytes);
    setenv("ZDH_COM2", "/nonexistent/line", 1);
    zdtest::RunResult r = RunProgram(Driver, "output", "x");
    unsetenv("ZDH_COM2");
    EXPECT_EQ(r.status, 3) << c.what;
    EXPECT_NE(r.out.find("\nDATABASE.ZDH is damaged: "), std::string::npos) << c.what << r.out;
    EXPECT_EQ(r.out.find("Error opening COM2"), std::string::npos) << c.what;
    EXPECT_EQ(ReadFile("DATABASE.ZDH"), c.bytes) << c.what;
  }
}

}  // namespace
