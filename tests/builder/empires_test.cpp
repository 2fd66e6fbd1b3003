// The empire status report with the tax rate, and the report on the other empires.
#include "builder_support.h"

namespace {

const std::string Hyphens(15, '-');

// Keeps the four lines up to the blank one after "Empire status" and replaces the rest, so the
// default "Tax Rate" line is gone unless the test supplies its own.
void SetStatus(Capture& c, const std::vector<std::string>& lines) {
  std::vector<std::string> s(c.status.begin(), c.status.begin() + 4);
  s.insert(s.end(), lines.begin(), lines.end());
  s.push_back(Hyphens);
  c.status = s;
}

// The eight lines kept include both headings. With no rows, the hyphens follow them directly.
void SetEmpireRows(Capture& c, const std::vector<std::string>& rows) {
  std::vector<std::string> e(c.empires.begin(), c.empires.begin() + 8);
  e.insert(e.end(), rows.begin(), rows.end());
  e.push_back(Hyphens);
  c.empires = e;
}

TEST_F(BuilderTest, StatusLinesAreKeptAsCaptured) {
  Capture cap;
  SetStatus(cap, {"Planets owned: 1", "", "More? (Y/n)", std::string(80, 'w')});
  BuildOk(cap);
  ASSERT_EQ(NumStatusLines, 5);  // the 80 characters' line feed arrives as an empty line
  EXPECT_STREQ(StatusLines[1].Line, "Planets owned: 1");
  EXPECT_STREQ(StatusLines[2].Line, "");
  EXPECT_STREQ(StatusLines[3].Line, "More? (Y/n)");  // a paging prompt is a status line here
  EXPECT_EQ(std::string(StatusLines[4].Line), std::string(80, 'w'));
  EXPECT_STREQ(StatusLines[5].Line, "");
}

// The rate is read at a fixed column, not searched for: in the second case the 40 at column 57 is
// ignored and " 7" at column 69 gives 7. In the last case the line ends at column 48, so there is
// nothing to read and the rate is 0.
TEST_F(BuilderTest, TaxRateStandsAtColumn69OfTheTaxRateLine) {
  struct Case {
    std::string line;
    int rate;
  } cases[] = {
      {Columns({{0, "Treasury"}, {40, "Tax Rate"}, {69, "25"}}), 25},
      {Columns({{40, "Tax Rate"}, {50, "is now 40"}, {69, " 7"}}), 7},
      {Columns({{41, "Tax Rate"}, {69, "25"}}), 0},  // not at column 40
      {Columns({{40, "Tax Rate"}}), 0},
  };
  for (const Case& c : cases) {
    // SetUp runs once per test, not per case. Without this, the 7 of the second case could still
    // stand in the tables when the third expects 0.
    ClearTables();
    Capture cap;
    SetStatus(cap, {"first", c.line});
    BuildOk(cap);
    EXPECT_EQ(TaxRate, c.rate) << c.line;
    EXPECT_EQ(NewRate, c.rate) << c.line;
  }
}

// The closing hyphens do not count as a status line: 25 lines and the hyphens still fit, and the
// 26th line stops the build. Slots are numbered from 1, so the last one is StatusLines[25].
TEST_F(BuilderTest, AtMost25StatusLines) {
  for (int n : {25, 26}) {
    ClearTables();
    Capture cap;
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back("status " + std::to_string(i));
    SetStatus(cap, lines);
    auto error = Build(cap);
    if (n == 25) {
      EXPECT_FALSE(error) << *error;
      EXPECT_EQ(NumStatusLines, 25);
      EXPECT_STREQ(StatusLines[25].Line, "status 25");
    } else {
      EXPECT_EQ(error, "More status lines in file than maximum allowed.");
    }
  }
}

TEST_F(BuilderTest, OtherEmpiresHeadingsAndRows) {
  Capture cap;
  SetEmpireRows(cap, {"#12     The Horde            7", "More? (Y/n)", "", "#14     Free Traders         2"});
  BuildOk(cap);
  EXPECT_STREQ(EmpireLineHeading1, "Empire  Name                 Planets");
  EXPECT_STREQ(EmpireLineHeading2, "------  -------------------  -------");
  ASSERT_EQ(NumEmpireLines, 3);  // the paging prompt is passed over, the blank line kept
  EXPECT_STREQ(EmpireLines[1].Line, "#12     The Horde            7");
  EXPECT_STREQ(EmpireLines[2].Line, "");
  EXPECT_STREQ(EmpireLines[3].Line, "#14     Free Traders         2");
}

TEST_F(BuilderTest, OtherEmpiresWithoutRows) {
  Capture cap;
  SetEmpireRows(cap, {});
  BuildOk(cap);
  EXPECT_EQ(NumEmpireLines, 0);
  EXPECT_STREQ(EmpireLineHeading1, "Empire  Name                 Planets");
}

// A prompt follows every tenth row, so the case of 30 puts 33 lines before the hyphens. The last
// prompt arrives when 30 rows are already stored, which shows that a prompt must be passed over
// before the limit is checked. With 31, the row after that prompt stops the build.
TEST_F(BuilderTest, AtMost30EmpireRowsPagingPromptsNotCounted) {
  for (int n : {30, 31}) {
    ClearTables();
    Capture cap;
    std::vector<std::string> rows;
    for (int i = 1; i <= n; ++i) {
      rows.push_back("#" + std::to_string(i) + "  empire");
      if (i % 10 == 0) rows.push_back("More? (Y/n)");
    }
    SetEmpireRows(cap, rows);
    auto error = Build(cap);
    if (n == 30) {
      EXPECT_FALSE(error) << *error;
      EXPECT_EQ(NumEmpireLines, 30);
      EXPECT_STREQ(EmpireLines[30].Line, "#30  empire");
    } else {
      EXPECT_EQ(error, "More empire lines in file than maximum allowed.");
    }
  }
}

}  // namespace
