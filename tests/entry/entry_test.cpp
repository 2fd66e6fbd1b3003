// The driver's entry, run as a program: arguments, the menu, the baud prompt, fatal exits.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
