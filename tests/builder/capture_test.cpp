// The capture scanner: DOS text lines in 80-character pieces, column helpers, header, report.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "builder_support.h"
#include "buildbase.h"
#include "capture.h"
#include "safefile.h"

namespace {

class ScannerTest : public BuilderTest {
 protected:
  // Opens bytes as the capture and returns every line NextLine gives until the end.
  std::vector<std::string> Lines(const std::string& bytes) {
    WriteFileBytes("INPUT.ZDH", bytes);
    EXPECT_TRUE(OpenCapture());
    std::vector<std::string> lines;
    try {
      for (;;) {
        NextLine();
        lines.emplace_back(Line);
      }
    } catch (const BuildError& e) {
      CloseCapture();
      EXPECT_STREQ(e.what(), "Unexpected EOF in input data file.");
    }
    return lines;
  }
  void SetLine(const std::string& text) {
    std::memset(Line, 0, sizeof Line);
    std::strncpy(Line, text.c_str(), 80);
  }
};

TEST_F(ScannerTest, LinesArriveAsDosTextInPiecesOfEighty) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"line ends CR CR LF", "ab\r\r\ncd\r\r\n", {"ab\n", "cd\n"}},
      {"carriage returns inside a line", "a\rb\rc\n", {"abc\n"}},
      {"100 characters", std::string(100, 'x') + "\n", {std::string(80, 'x'), std::string(20, 'x') + "\n"}},
      {"80 characters and a line feed", std::string(80, 'y') + "\n", {std::string(80, 'y'), "\n"}},
      {"79 characters and a line feed", std::string(79, 'z') + "\n", {std::string(79, 'z') + "\n"}},
      {"CRs do not count towards 80", std::string(80, 'q') + "\r\r\n", {std::string(80, 'q'), "\n"}},
      {"last line without a line feed", "ab\ncd", {"ab\n", "cd"}},
      {"Ctrl-Z ends the file", "ab\ncd\x1a" "ef\ngh\n", {"ab\n", "cd"}},
      {"Ctrl-Z at a line start", "ab\n\x1a\n", {"ab\n"}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.bytes), c.lines) << c.what;
}

TEST_F(ScannerTest, GetPositionGivesTheColumnAfterTheCharacterOr80) {
  SetLine(std::string(79, ' ') + "(");
  EXPECT_EQ(GetPosition(0, '('), 80);  // a match in column 79
  SetLine("  (4,5) x (6,7)\n");
  EXPECT_EQ(GetPosition(0, '('), 3);
  EXPECT_EQ(GetPosition(3, '('), 11);
  EXPECT_EQ(GetPosition(0, ';'), 80);
  EXPECT_EQ(GetPosition(80, '('), 80);
  EXPECT_EQ(NumberAt(80), 0);
}

TEST_F(ScannerTest, NumberAtReadsLikeTheCLibrary) {
  struct Case {
    std::string line;
    int column;
    int value;
  } cases[] = {
      {"   42x", 0, 42}, {"\t-5\n", 0, -5}, {"+7", 0, 7}, {"abc", 0, 0}, {"12", 2, 0},
      {"12", 5, 0},     {"  - 3", 0, 0},   {"9  1", 1, 1}, {"70000", 0, 70000 - 65536},
  };
  for (const Case& c : cases) {
    SetLine(c.line);
    EXPECT_EQ(NumberAt(c.column), c.value) << c.line << " at " << c.column;
  }
}

TEST_F(BuilderTest, HeaderGivesOwnerIdAndYear) {
  struct Case {
    std::string line;
    const char* owner;
    int year;
  } cases[] = {
      {"(Empire #12)", "#12", 3012},
      {"(Empire A)", "A", 3012},
      {"(Empire #12", "#12", 3012},   // no ")": three characters kept
      {"(Empire ABCD", "ABC", 3012},  // no ")" among the four: at most three
      {"(Empire #1) x", "#1", 3012},
      {std::string(71, ' ') + "(Empire ", "", 3012},  // nothing behind the "("
      // ")" in column 79: a line of 80, whose line feed arrives as a line of its own, so the
      // year is looked for one line too early.
      {std::string(69, ' ') + "(Empire #5)", "#5", 0},
      {"          (Empire #3)", "#3", 3012},
  };
  for (const Case& c : cases) {
    ClearTables();
    Capture cap;
    cap.header[1] = c.line;
    BuildOk(cap);
    EXPECT_STREQ(MyOwnerId, c.owner) << c.line;
    EXPECT_EQ(CurrYear, c.year) << c.line;
  }
  EXPECT_EQ(ReadFileBytes("CONFIG.ZDH"), "0 0 0 0 0 3012");  // the tables were cleared, not loaded
  EXPECT_EQ(EnterCmdsOn, 1);
}

TEST_F(BuilderTest, ParenthesisInColumn79DoesNotMakeTheHeader) {
  Capture cap;
  cap.header[0] = std::string(79, '.') + "(";  // a piece of 80 with "(" in its last column
  cap.header.insert(cap.header.begin() + 1, "year line");
  BuildOk(cap);
  EXPECT_STREQ(MyOwnerId, "#3");
  EXPECT_EQ(CurrYear, 3012);
}

TEST_F(BuilderTest, ReportFileHoldsEightyByteRecords) {
  Capture cap;
  cap.report = {"Messages and Reports: ", std::string(100, 'r'), std::string(80, 's'), "a\rb",
                "MAIN MENU: x"};
  BuildOk(cap);
  auto pad = [](std::string s) { return s + std::string(80 - s.size(), ' '); };
  std::string expected = pad("Messages and Reports: ") + std::string(80, 'r') + pad(std::string(20, 'r')) +
                         std::string(80, 's') + pad("") + pad("ab") + pad("MAIN MENU: x");
  EXPECT_EQ(ReadFileBytes("REPORT.ZDH"), expected);
  EXPECT_EQ(NumReptLines, 7);
}

TEST_F(BuilderTest, ReportOfTwoLines) {
  WriteFileBytes("REPORT.ZDH", std::string(800, 'o'));  // an old report is replaced
  Capture cap;
  cap.report = {"Messages and Reports: ", "MAIN MENU:"};
  BuildOk(cap);
  EXPECT_EQ(ReadFileBytes("REPORT.ZDH").size(), 160u);
  EXPECT_EQ(NumReptLines, 2);
}

TEST_F(BuilderTest, ReportLongerThanItsCountCanHold) {
  // The count is 16-bit: lines past 32767 are read but not written, so the count and the
  // file still agree.
  Capture cap;
  cap.report = {"Messages and Reports: "};
  for (int i = 0; i < 32800; ++i) cap.report.push_back("r");
  cap.report.push_back("MAIN MENU:");
  BuildOk(cap);
  EXPECT_EQ(NumReptLines, 32767);
  EXPECT_EQ(ReadFileBytes("REPORT.ZDH").size(), 32767u * 80);
}

TEST_F(BuilderTest, FailedBuildKeepsTheOldReportAndYear) {
  WriteFileBytes("REPORT.ZDH", "old report");
  Capture cap;
  std::string text = cap.Text();
  // The capture ends right after the "MAIN MENU" line.
  std::string cut = text.substr(0, text.find("MAIN MENU")) + "MAIN MENU: x\r\r\n";
  EXPECT_EQ(Build(cut), "Unexpected EOF in input data file.");
  EXPECT_EQ(ReadFileBytes("REPORT.ZDH"), "old report");
  EXPECT_EQ(CurrYear, 0);
  EXPECT_FALSE(std::filesystem::exists("CONFIG.ZDH"));
}

// The turn's three files are written and flushed before the first replaces its file: a
// flush that fails anywhere (a full disk) replaces none of them.
TEST_F(BuilderTest, AFlushThatFailsReplacesNoneOfTheTurnsFiles) {
  static int failing = 0, flushes = 0;
  SafeFile::Sync = [](int fd) {
    if (++flushes == failing) {
      errno = ENOSPC;
      return -1;
    }
    return ::fsync(fd);
  };
  // REPORT.ZDH's, CONFIG.ZDH's and DATABASE.ZDH's new files, then the directory.
  for (failing = 1; failing <= 4; ++failing) {
    SCOPED_TRACE("failing flush " + std::to_string(failing));
    flushes = 0;
    ClearTables();
    CurrYear = 3011;
    WriteFileBytes("REPORT.ZDH", "old report");
    WriteFileBytes("CONFIG.ZDH", "1 2 0 3000 0 3011");
    WriteFileBytes("DATABASE.ZDH", "old database");
    EXPECT_EQ(Build(Capture()),
              "Unable to write REPORT.ZDH, CONFIG.ZDH and DATABASE.ZDH (No space left on "
              "device); the old files are kept.");
    EXPECT_EQ(CurrYear, 3011);  // what the fatal exit writes back is the year on the disk
    EXPECT_EQ(ReadFileBytes("REPORT.ZDH"), "old report");
    EXPECT_EQ(ReadFileBytes("CONFIG.ZDH"), "1 2 0 3000 0 3011");
    EXPECT_EQ(ReadFileBytes("DATABASE.ZDH"), "old database");
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      const std::string name = entry.path().filename().string();
      EXPECT_FALSE(name.ends_with(".new") || name.ends_with(".old")) << name;
    }
  }
  flushes = 0;
  failing = 0;
  BuildOk(Capture());
  SafeFile::Sync = ::fsync;
  EXPECT_EQ(flushes, 4);  // each file once, the directory once
  EXPECT_EQ(ReadFileBytes("REPORT.ZDH").size(), 3u * 80);
}

TEST_F(BuilderTest, EverySectionIsSearchedAfterTheOneBefore) {
  // Each case moves a section's start text where a forward pass cannot find it any more.
  struct Case {
    const char* what;
    void (*edit)(Capture&);
  } cases[] = {
      {"no header parenthesis", [](Capture& c) { c.header[1] = "Empire #3"; }},
      {"reports marker only before the header",
       [](Capture& c) {
         c.header.insert(c.header.begin(), "Messages and Reports: ");
         c.report[0] = "reports";
       }},
      {"planet list before the report section",
       [](Capture& c) {
         c.report.insert(c.report.begin() + 1, c.planetList.begin() + 2, c.planetList.end());
         c.planetList.clear();
       }},
      {"general prompt only before the planet list",
       [](Capture& c) {
         c.report.insert(c.report.end() - 1, "GENERAL COMMAND");
         c.status[0] = "status";
         c.empires[0] = "empires";
       }},
      {"one general prompt for both reports", [](Capture& c) { c.empires[0] = "empires"; }},
      {"planet details before the empire reports",
       [](Capture& c) { std::swap(c.details, c.empires); }},
      {"starbases before the planet details", [](Capture& c) { std::swap(c.details, c.starbases); }},
      {"fleets before the starbases", [](Capture& c) { std::swap(c.starbases, c.fleets); }},
      {"no end of the fleet list", [](Capture& c) { c.fleets.back() = "FLEET COMMA"; }},
      {"capture cut inside a fleet entry",
       [](Capture& c) { c.fleets.erase(c.fleets.end() - 2, c.fleets.end()); c.tail.clear(); }},
  };
  for (const Case& c : cases) {
    ClearTables();
    Capture cap;
    c.edit(cap);
    EXPECT_EQ(Build(cap), "Unexpected EOF in input data file.") << c.what;
  }
}

TEST_F(BuilderTest, CtrlZEndsTheCapture) {
  Capture cap;
  std::string text = cap.Text();
  std::string cut = text;
  cut.insert(text.find("Listing fleets"), "\x1a");
  EXPECT_EQ(Build(cut), "Unexpected EOF in input data file.");
  EXPECT_FALSE(Build(text + "\x1a" + "garbage after the end"));
}

TEST_F(BuilderTest, MissingCaptureIsReported) {
  try {
    BuildBase();
    FAIL() << "built without a capture";
  } catch (const BuildError& e) {
    CloseCapture();
    EXPECT_STREQ(e.what(), "Unable to open INPUT.ZDH file for input.");
  }
}

TEST_F(BuilderTest, UnwritableFilesAreReportedWithTheReason) {
  SafeFile::MakeTemp = [](char*, int, int) {  // a directory that cannot be written
    errno = EACCES;
    return -1;
  };
  std::optional<std::string> error = Build(Capture());
  SafeFile::MakeTemp = ::mkostemps;
  EXPECT_EQ(error, "Unable to open REPORT.ZDH file for output (Permission denied).");
}

}  // namespace
