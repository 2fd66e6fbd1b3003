// A year's figures from its database alone, the CSV rows and the History listing's lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "historycsv.h"
#include "historylisting.h"
#include "keptbase.h"
#include "scratch.h"
#include "turnfixture.h"
#include "yearfigures.h"

namespace {

zdtest::FixtureTurn Sample() {
  zdtest::FixtureTurn t;
  t.ownerId = "#2";
  t.taxRate = 35;
  // Each row holds the owner, current and maximum production, stored points, armies, ground
  // battalions and the year last seen. The rows of #2 and #12 are not adjacent, so the sums have
  // to gather them from the whole table.
  t.planets = {
      {"#2", 100, 120, 35, 10, 4, "3004 "},
      {"None", 5, 50, 0, 0, 0, "3002 "},
      {"#12", 40, 60, 0, 0, 0, "3003 "},
      {"#2", 20, 25, 7, 2, 1, "3004 "},
      {"?", 3, 9, 0, 0, 0, "3001 "},
      {"#3", 0, 0, 0, 0, 0, "Never"},
      {"#12", 11, 15, 0, 0, 0, "3001 "},
  };
  // FTT ETT DD CA BB SC ET; the second slot is a gap
  t.fleets = {{1, 2, 3, 0, 1, 0, 0}, {}, {0, 4, 0, 2, 0, 1, 1}};
  t.starbases = 2;
  return t;
}

// Reads DATABASE.ZDH from the current directory, so WriteTurn must have run first. A parse failure
// is recorded with its reason, but the base is returned all the same, because a fatal assertion
// cannot be used in a function that returns a value.
KeptBase Parsed() {
  KeptBase base;
  std::string why;
  EXPECT_TRUE(ParseKeptBase(zdtest::ReadFile("DATABASE.ZDH"), base, &why)) << why;
  return base;
}

TEST(YearFigures, OwnEmpireSumsItsPlanetsFleetsAndStarbases) {
  // The scratch directory must exist before WriteTurn, as the database is written and read by
  // relative path.
  zdtest::ScratchDir dir;
  zdtest::WriteTurn(Sample());
  const EmpireFigures f = OwnFigures(Parsed());
  EXPECT_EQ(f.Planets, 2);
  EXPECT_EQ(f.CurrProd, 120);
  EXPECT_EQ(f.MaxProd, 145);
  EXPECT_EQ(f.StoredPts, 42);
  EXPECT_EQ(f.Armies, 12);
  EXPECT_EQ(f.GrBats, 5);
  // Three slots were written, but the empty one is not a fleet.
  EXPECT_EQ(f.Fleets, 2);
  // Each entry sums one unit type over the fleets: the ETT, for instance, are 2 + 4 = 6.
  const long units[MaxUnits] = {1, 6, 3, 2, 1, 1, 1};
  for (int u = 0; u < MaxUnits; ++u) EXPECT_EQ(f.Units[u], units[u]) << UnitText[u];
  // Transports are FTT and ETT, 1 + 6 = 7; the other five types make up the warships, 3 + 2 + 1 +
  // 1 + 1 = 8.
  EXPECT_EQ(f.TroopTransports(), 7);
  EXPECT_EQ(f.Warships(), 8);
  EXPECT_EQ(f.Starbases, 2);
  EXPECT_EQ(f.TaxRate, 35);
}

TEST(YearFigures, OtherOwnersByEmpireNumberWithTheYearLastSeen) {
  zdtest::ScratchDir dir;
  zdtest::WriteTurn(Sample());
  const std::vector<OwnerFigures> others = OtherOwners(Parsed());
  ASSERT_EQ(others.size(), 2u);  // "None" and "?" are nobody's
  // The order is by number, not by text, which would put "#12" before "#3".
  EXPECT_EQ(others[0].Owner, "#3");
  EXPECT_EQ(others[0].Planets, 1);
  EXPECT_EQ(others[0].CurrProd, 0);
  // The database's "Never" becomes year 0.
  EXPECT_EQ(others[0].LastSeen, 0);
  EXPECT_EQ(others[1].Owner, "#12");
  EXPECT_EQ(others[1].Planets, 2);
  EXPECT_EQ(others[1].CurrProd, 51);
  EXPECT_EQ(others[1].MaxProd, 75);
  // The planets of #12 were seen in 3003 and 3001; the newer year counts.
  EXPECT_EQ(others[1].LastSeen, 3003);
}

// The names come from the other-empires report kept with the year, its rows laid out as the
// game lays them out: the name, then the id right-aligned in columns 23 to 25.
TEST(YearFigures, OtherOwnersNamedAsTheirReportNamesThem) {
  zdtest::ScratchDir dir;
  zdtest::FixtureTurn t = Sample();
  t.statusRows = {"Empire status", "Tax Rate"};
  // Counting columns from 0, "#3" fills 24 and 25 while "#12" fills 23 to 25. The second name is
  // 21 characters long, nearly reaching the id.
  t.empireRows = {"Vega Concord            #3       1    Ruler One      0",
                  "Orion Free Worlds Lea  #12       2    Ruler Two     51"};
  zdtest::WriteTurn(t);
  const std::vector<OwnerFigures> others = OtherOwners(Parsed());
  ASSERT_EQ(others.size(), 2u);
  EXPECT_EQ(others[0].Name, "Vega Concord");
  EXPECT_EQ(others[1].Name, "Orion Free Worlds Lea");
}

TEST(YearFigures, TheReportedNameOfAnEmpire) {
  // The rows cover the awkward cases: "#1" must not match "#11", a line too short to have an id
  // column must be passed over, and a blank name stays empty. An owner without a row, such as
  // "#4", also gets an empty name.
  std::vector<EMPIRELINES> rows(4);
  std::snprintf(rows[0].Line, sizeof rows[0].Line, "%s", "Altair                  #1       4");
  std::snprintf(rows[1].Line, sizeof rows[1].Line, "%s", "Deneb Reach            #11       2");
  std::snprintf(rows[2].Line, sizeof rows[2].Line, "%s", "short");
  std::snprintf(rows[3].Line, sizeof rows[3].Line, "%s", "                        #7       1");
  const std::pair<const char*, const char*> cases[] = {
      {"#1", "Altair"}, {"#11", "Deneb Reach"}, {"#7", ""}, {"#4", ""}, {"#", ""}};
  for (auto [owner, name] : cases) EXPECT_EQ(ReportedEmpireName(rows, owner), name) << owner;
}

// The second year starts as a copy of the first, so untouched figures show a change of +0. Of the
// other owners, #12 is in both years, #3 drops out and #9 is new.
TurnHistory TwoYears() {
  TurnHistory h;
  KeptYear a{3004, "#2", {}, {{"#12", 12, 2, 51, 75, 3003}, {"#3", 3, 1, 0, 0, 0}}};
  a.Own.Planets = 2;
  a.Own.CurrProd = 120;
  a.Own.MaxProd = 145;
  a.Own.TaxRate = 35;
  a.Own.Fleets = 2;
  a.Own.Units[EmptyTT] = 6;
  KeptYear b = a;
  b.Year = 3005;
  b.Own.Planets = 3;
  b.Own.CurrProd = 100;
  b.Others = {{"#12", 12, 3, 70, 80, 3005}, {"#9", 9, 1, 8, 8, 3005}};
  h.Years = {a, b};
  return h;
}

// Empty fields are kept, so "a,,b" gives three, and the last push keeps one that ends the line.
// Without that, rows could not be compared with the header by size. Quoted commas are not handled.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::string f;
  for (char c : line) {
    if (c == ',') {
      fields.push_back(f);
      f.clear();
    } else if (c != '\n') {
      f += c;
    }
  }
  fields.push_back(f);
  return fields;
}

TEST(HistoryCsv, AHeaderThenPerYearTheOwnRowAndOneRowPerOtherOwner) {
  // open_memstream allocates the buffer and sets pointer and size when the stream is flushed or
  // closed. They are therefore read only after fclose, and the buffer is the caller's to free.
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  WriteHistoryCsv(TwoYears(), out);
  std::fclose(out);
  std::vector<std::vector<std::string>> rows;
  std::string all(text, size), line;
  std::free(text);
  for (char c : all) {
    line += c;
    if (c == '\n') {
      rows.push_back(Split(line));
      line.clear();
    }
  }
  // The header, then for each year the own row and two other owners.
  ASSERT_EQ(rows.size(), 1u + 3 + 3);
  const std::vector<std::string>& header = rows[0];
  EXPECT_EQ(header.front(), "year");
  for (const auto& row : rows) EXPECT_EQ(row.size(), header.size());
  // Finds a column by its heading, so the checks do not depend on column order. A missing heading
  // is reported as a failure and index 0 returned, which keeps the following lookups in range.
  auto col = [&](const char* name) {
    for (std::size_t i = 0; i < header.size(); ++i)
      if (header[i] == name) return i;
    ADD_FAILURE() << "no column " << name;
    return std::size_t{0};
  };
  EXPECT_EQ(rows[1][col("year")], "3004");
  EXPECT_EQ(rows[1][col("owner")], "#2");
  EXPECT_EQ(rows[1][col("own")], "yes");
  EXPECT_EQ(rows[1][col("current_production")], "120");
  EXPECT_EQ(rows[1][col("ETT")], "6");
  EXPECT_EQ(rows[1][col("troop_transports")], "6");
  EXPECT_EQ(rows[1][col("tax_rate")], "35");
  EXPECT_EQ(rows[2][col("owner")], "#12");
  EXPECT_EQ(rows[2][col("own")], "no");
  EXPECT_EQ(rows[2][col("planets")], "2");
  EXPECT_EQ(rows[2][col("last_seen")], "3003");
  // What is not known of another owner is left empty, since 0 would read as a figure.
  EXPECT_EQ(rows[2][col("fleets")], "");
  EXPECT_EQ(rows[3][col("owner")], "#3");
  EXPECT_EQ(rows[3][col("last_seen")], "");   // never seen
  EXPECT_EQ(rows[4][col("year")], "3005");
  EXPECT_EQ(rows[4][col("planets")], "3");
  EXPECT_EQ(rows[6][col("owner")], "#9");
}

// The listing's lines: each figure with its change since the kept year before; a first year,
// or an owner not known the year before, has no change.
TEST(HistoryListing, LinesShowTheFiguresAndTheirChange) {
  const TurnHistory h = TwoYears();
  // A null previous year means there is nothing to compare with, so the change columns stay blank
  // rather than showing +0.
  const std::vector<std::string> first = HistoryYearLines(h.Years[0], nullptr);
  const std::vector<std::string> second = HistoryYearLines(h.Years[1], &h.Years[0]);
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(first[0],
            "3004 #2        2        120        145          0          0          0          2"
            "          0          6          0         35");
  EXPECT_EQ(second[0],
            "3005 #2        3 +1     100 -20    145 +0       0 +0       0 +0       0 +0       2"
            " +0       0 +0       6 +0       0 +0      35 +0");
  // Against 3004, #12 went from 2 planets to 3, from 51 to 70 in production and from 75 to 80 in
  // maximum.
  EXPECT_EQ(second[1], "     #12       3 +1      70 +19     80 +5    seen 3005");
  // #9 was not known in 3004, so it has figures without changes.
  EXPECT_EQ(second[2], "     #9        1          8          8       seen 3005");
  EXPECT_EQ(first[2], "     #3        1          0          0       never seen");
  // Each figure starts under its heading.
  const std::string heading = HistoryHeading1;
  // A figure and its change share a cell 11 characters wide, so the second heading starts at 11 +
  // 11 = 22.
  EXPECT_EQ(heading.find("Planets"), 11u);
  EXPECT_EQ(heading.find("Prod"), 22u);
  EXPECT_EQ(second[0].substr(11, 11), "    3 +1   ");
  EXPECT_EQ(second[0].substr(22, 11), "  100 -20  ");
  EXPECT_LE(second[0].size(), static_cast<std::size_t>(maxLineLength));
}

TEST(HistoryListing, LeftOutEntriesFirstThenTheYearsInTheChosenOrder) {
  TurnHistory h = TwoYears();
  h.Problems = {"history/3003 left out: its database is damaged."};
  for (int order : {0, 1}) {
    DISPLAYPARMS list;
    FillHistoryList(h, HISTORYDATA{order}, list);
    // One problem line, then three lines for each year; the second year shown therefore begins at
    // position 4.
    ASSERT_EQ(list.NumItems, 1 + 3 + 3);
    char line[maxLineLength + 1];
    // PrintFcn writes the line for an item into the caller's buffer, which needs maxLineLength
    // characters and the terminator.
    auto shown = [&](int position) {
      list.PrintFcn(line, list.ItemList[position]);
      return std::string(line);
    };
    EXPECT_EQ(shown(0), h.Problems[0]);
    EXPECT_EQ(shown(1).substr(0, 4), order == 0 ? "3005" : "3004");
    EXPECT_EQ(shown(4).substr(0, 4), order == 0 ? "3004" : "3005");
    // The change is always against the year before, whatever the order.
    const std::string y3005 = order == 0 ? shown(1) : shown(4);
    EXPECT_EQ(y3005.substr(11, 11), "    3 +1   ");
  }
}

// More years than a list window holds: the newest ones, and a last line that says so.
TEST(HistoryListing, AHistoryLongerThanAListingEndsWithANote) {
  TurnHistory h;
  // Each year takes two lines, its own and that of #3, so this many years need twice the room a
  // listing has.
  for (int year = 3000; year < 3000 + MaxDisplayLines; ++year) {
    KeptYear k{year, "#2", {}, {{"#3", 3, 1, 5, 5, year}}};
    h.Years.push_back(k);
  }
  DISPLAYPARMS list;
  FillHistoryList(h, HISTORYDATA{0}, list);
  ASSERT_EQ(list.NumItems, MaxDisplayLines);
  char line[maxLineLength + 1];
  list.PrintFcn(line, list.ItemList[0]);
  // With order 0 the newest year comes first, and the cut falls on the oldest; the last place goes
  // to the note.
  EXPECT_EQ(std::string(line).substr(0, 4), std::to_string(3000 + MaxDisplayLines - 1));
  list.PrintFcn(line, list.ItemList[MaxDisplayLines - 1]);
  EXPECT_EQ(std::string(line), "Earlier years are not listed: more lines than a listing holds.");
}

// A window opened before keeps its lines when the listing is opened again in another order.
TEST(HistoryListing, EachWindowKeepsItsOwnLines) {
  const TurnHistory h = TwoYears();
  // Both lists are filled before either is printed: if they shared their lines, the second filling
  // would change what the first shows.
  DISPLAYPARMS newest, oldest;
  FillHistoryList(h, HISTORYDATA{0}, newest);
  FillHistoryList(h, HISTORYDATA{1}, oldest);
  char line[maxLineLength + 1];
  newest.PrintFcn(line, newest.ItemList[0]);
  EXPECT_EQ(std::string(line).substr(0, 4), "3005");
  oldest.PrintFcn(line, oldest.ItemList[0]);
  EXPECT_EQ(std::string(line).substr(0, 4), "3004");
}

TEST(HistoryListing, NoKeptYearsSaysSo) {
  DISPLAYPARMS list;
  // An empty history still yields one item, so the window explains itself instead of opening
  // blank.
  FillHistoryList(TurnHistory{}, HISTORYDATA{}, list);
  ASSERT_EQ(list.NumItems, 1);
  char line[maxLineLength + 1];
  list.PrintFcn(line, list.ItemList[0]);
  EXPECT_EQ(std::string(line), "No turns kept yet: every input phase keeps its turn in history/.");
}

}  // namespace
