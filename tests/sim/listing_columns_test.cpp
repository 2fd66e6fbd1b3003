// Walks the input phase the way the driver does and reads the recorded screens with the
// builder's column rules, written here from those rules alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "galaxy.h"
#include "peer.h"
#include "rules.h"

using namespace zdsim;

namespace {

// ---- the reader ---------------------------------------------------------

struct Reader {
  std::vector<std::string> lines;
  size_t at = 0;
  std::string line;

  // Splits the capture as an 80-column screen would. Returns are dropped, a line feed ends a line,
  // and so does the 80th character. A full line followed by a line feed therefore leaves an empty
  // line behind it. The last piece is kept even when empty, so there is at least one line.
  explicit Reader(const std::string& capture) {
    std::string cur;
    for (char c : capture) {
      if (c == '\r') continue;
      if (c == '\n') { lines.push_back(cur); cur.clear(); continue; }
      cur += c;
      if (cur.size() == 80) { lines.push_back(cur); cur.clear(); }
    }
    lines.push_back(cur);
  }
  // Running out of lines throws, which keeps the open-ended loops below from spinning when a
  // marker is missing.
  void Next() {
    if (at >= lines.size()) throw std::runtime_error("unexpected end of capture");
    line = lines[at++];
  }
  bool Begins(const std::string& t) const { return line.compare(0, t.size(), t) == 0; }
  // The length is checked first because compare throws when the column lies beyond the end of the
  // string.
  bool Has(size_t col, const std::string& t) const { return line.size() >= col && line.compare(col, t.size(), t) == 0; }
  // The current line is tested before any is read, so the reader stays put if it already matches.
  // A nonzero n compares only that many characters of the marker.
  void SkipUntil(const std::string& t, size_t n = 0) {
    if (n == 0) n = t.size();
    while (line.compare(0, n, t, 0, n) != 0) Next();
  }
  void SkipLines(int n) { while (n--) Next(); }
  // Gives the column after the character, or 80 when it isn't found, so calls can be chained with
  // Num. In "12 (5,7)" Pos(0, '(') is 4 and Num(4) is 5, then Pos(4, ',') is 6 and Num(6) is 7.
  size_t Pos(size_t from, char ch) const {
    for (size_t i = from; i < line.size() && i < 80; ++i)
      if (line[i] == ch) return i + 1;
    return 80;
  }
  // Blanks before the number are skipped and reading stops at the first character that is no
  // digit. Text, a blank field and a column past the end all give 0, which the loops below take to
  // mean that the line is no row.
  int Num(size_t col) const {
    if (col >= line.size()) return 0;
    const char* p = line.c_str() + col;
    while (*p == ' ' || *p == '\t') ++p;
    return std::atoi(p);
  }
};

struct Row {
  int x, y, maxprod, armies, bats, prod, stored;
  std::string name, owner, seen, scout;
};
struct FleetRead {
  int num, x, y, solar, speed, roe, mission, join, dx, dy, eta;
  int units[7];
};
struct BaseRead { int num, x, y, dx, dy; bool protect; std::string line; };
struct Block { int x, y, spent, avail; int builds[9]; };

// What was read from one capture. The tax starts at -1, so a status screen without that line can't
// pass for a rate of 0.
struct Build {
  std::vector<std::string> reports;
  std::string owner;
  int year = 0, tax = -1;
  std::vector<Row> planets;
  std::vector<std::string> status, empires;
  std::string head1, head2, baseHead;
  std::vector<Block> blocks;
  std::vector<BaseRead> bases;
  std::vector<FleetRead> fleets;
};

// The position in the list is the mission number, so the order must not change. "Guard " is 4 and
// "Guard/" is 5, told apart only by their sixth character.
const char* const kMissions[] = {"No stand", "Move", "Seek", "Patrol", "Guard ", "Guard/", "Bomb", "Invade",
                                 "Blitz", "View", "Scout Sec", "Scout Sys", "Colonize", "Join", "Rendezvou",
                                 "SALVAGE"};
// In the order of a fleet's units array, just as the next list follows a planet's builds array.
const char* const kUnits[] = {"AR", "TT", "DD", "CA", "BB", "SC", "ET"};
const char* const kBuilds[] = {"arm", "troop", "destroyer", "cruiser", "battleship", "scout", "ETAC",
                               "ground bat", "starbase"};

Build ReadCapture(const std::string& capture) {
  Reader r(capture);
  Build b;
  // Header.
  size_t k;
  // The header is the first line with an opening bracket, and k is the column after that bracket.
  do { r.Next(); k = r.Pos(0, '('); } while (k >= 80);
  std::string id = r.line.substr(k + 7, 4);
  // The four characters are cut at the closing bracket, so "#1) " gives "#1" and "#12)" gives
  // "#12".
  id = id.substr(0, id.rfind(')'));
  b.owner = id;
  r.SkipLines(2);
  b.year = r.Num(13);
  // Reports.
  r.SkipUntil("Messages and Reports:");
  while (true) {
    // Stored before the test, so the list holds the marker line at its start and the "MAIN MENU"
    // line at its end.
    b.reports.push_back(r.line);
    if (r.Begins("MAIN MENU")) break;
    r.Next();
  }
  // Planet list.
  r.SkipUntil("Database List");
  r.SkipLines(6);
  while (true) {
    r.Next();
    // A row starts with an x other than 0. Headings and paging prompts read as 0 and are passed
    // over, until the closing "(Press Return)".
    if (r.Num(0) != 0) {
      Row p;
      p.x = r.Num(0); p.y = r.Num(3);
      p.name = r.line.substr(7, 21);
      // For a name of blanks only, the search gives npos, and adding 1 wraps it to 0, so the whole
      // field is erased.
      p.name.erase(p.name.find_last_not_of(' ') + 1);
      std::string o = r.line.substr(29, 4);
      // Columns 29 to 32 hold "None", a lone question mark or a number sign with the id. For an
      // id, " #5 " gives "#5 " here, and the next line takes off the blank.
      p.owner = o == "None" ? "None" : o == "  ? " ? "?" : r.line.substr(30, 3);
      if (p.owner.size() == 3 && p.owner.back() == ' ') p.owner.pop_back();
      p.maxprod = r.Num(36); p.seen = r.line.substr(41, 5); p.armies = r.Num(47); p.bats = r.Num(52);
      p.prod = r.Num(59); p.stored = r.Num(65);
      p.scout = r.line.substr(73, 4);
      b.planets.push_back(p);
    } else if (r.Begins("(Press Retur")) {
      break;
    }
  }
  // Status.
  r.SkipUntil("GENERAL COMMAND");
  r.SkipLines(3);
  while (true) {
    r.Next();
    if (r.Begins("---------------")) break;
    if (r.Has(40, "Tax Rate")) b.tax = r.Num(69);
    b.status.push_back(r.line);
  }
  // Other empires.
  r.SkipUntil("GENERAL COMMAND");
  r.SkipLines(4);
  b.head1 = r.line;
  r.SkipLines(2);
  b.head2 = r.line;
  r.Next();
  while (true) {
    r.Next();
    if (r.Begins("---------------")) break;
    // Under the "More" paging a prompt can stand among the rows, and it must not be counted as an
    // empire.
    if (!r.Begins("More?")) b.empires.push_back(r.line);
  }
  // Planet details.
  r.SkipUntil("PLANET COMMAND", 13);
  r.SkipLines(7);
  while (true) {
    r.Next();
    if (r.Begins("PLANET COMMAND")) break;
    if (!r.Begins("Location")) continue;
    Block bl{};
    size_t close = r.line.find(')', 20);
    // The length takes in the closing bracket: with it at column 26, seven characters from column
    // 20 are kept, as in "(12,34)".
    std::string loc = r.line.substr(20, close - 19);
    std::sscanf(loc.c_str(), "(%d,%d)", &bl.x, &bl.y);
    while (!r.Has(41, "Points Spent")) r.Next();
    bl.spent = r.Num(63);
    while (!r.Has(41, "Points Available")) r.Next();
    // The listing shows what is left after spending, so the points spent are added back. With 60
    // left and 40 spent the limit is 100, which is what SpendLimit is compared with.
    bl.avail = r.Num(63) + bl.spent;
    r.SkipUntil("Building");
    // The queue ends at "Nothing" or at a line shorter than 20 characters. In between, the count
    // stands at column 15 and the kind at column 21.
    while (!r.Has(19, "Nothing") && r.line.size() >= 20) {
      for (int i = 0; i < 9; ++i)
        if (r.Has(21, kBuilds[i])) { bl.builds[i] = r.Num(15); break; }
      r.Next();
    }
    b.blocks.push_back(bl);
  }
  // Starbases.
  r.SkipUntil("Listing starbases");
  r.SkipLines(1);
  r.Next();
  b.baseHead = r.line;
  while (true) {
    r.Next();
    if (r.Begins("STARBASE COMMAND")) break;
    if (r.Num(0) == 0) continue;
    BaseRead s{};
    s.num = r.Num(0);
    // Each search starts where the last one ended, so the first bracket and comma give the place
    // and the second pair the destination.
    size_t i = r.Pos(0, '('); s.x = r.Num(i);
    i = r.Pos(i, ','); s.y = r.Num(i);
    i = r.Pos(i, '('); s.dx = r.Num(i);
    i = r.Pos(i, ','); s.dy = r.Num(i);
    s.protect = r.Has(57, "Protect");
    s.line = r.line;
    b.bases.push_back(s);
  }
  // Fleets.
  r.SkipUntil("Listing fleets");
  r.SkipLines(4);
  while (true) {
    r.Next();
    if (r.Begins("FLEET COMMAND")) break;
    if (r.Num(0) == 0) continue;
    FleetRead f{};
    f.num = r.Num(0);
    size_t i = r.Pos(0, ';');
    f.solar = r.Has(i + 2, "Solar");
    i = r.Pos(i, '('); f.x = r.Num(i);
    i = r.Pos(i, ','); f.y = r.Num(i);
    i = r.Pos(i, ':'); f.speed = r.Num(i);
    // The speed follows the first colon after the place. Two more searches pass the second colon
    // and stop after the third, where the ROE stands.
    i = r.Pos(i, ':'); i = r.Pos(i, ':'); f.roe = r.Num(i);
    r.Next();
    i = r.Pos(0, ':') + 2;
    // Two blanks together end the unit list. Each entry has a two-letter code with its number from
    // the third column on, and the next entry starts two columns after the blank that follows.
    while (i + 1 < r.line.size() && !(r.line[i] == ' ' && r.line[i + 1] == ' ')) {
      std::string code = r.line.substr(i, 2);
      for (int u = 0; u < 7; ++u)
        if (code == kUnits[u]) f.units[u] = r.Num(i + 3);
      i = r.Pos(i, ' ') + 1;
    }
    // The figure listed for TT includes the transports that carry armies. In TestGame's first
    // fleet it is 37 with 10 AR, which leaves the 27 held in the state.
    f.units[1] -= f.units[0];
    r.Next();
    f.mission = 0;
    // The first match wins. A text that matches none leaves the mission at 0, the same as "No
    // stand".
    for (int m = 0; m < 16; ++m)
      if (r.Has(3, kMissions[m])) { f.mission = m; break; }
    i = 3;
    if (f.mission != 0) {
      // Only these two missions name another fleet or base by number, each at a column of its own.
      // For the others join stays 0.
      if (f.mission == 4) f.join = r.Num(18);
      if (f.mission == 13) f.join = r.Num(7);
      i = r.Pos(3, '('); f.dx = r.Num(i);
      i = r.Pos(i, ','); f.dy = r.Num(i);
    } else {
      // Without a mission there is no destination to read, so the fleet's own place stands in for
      // it.
      f.dx = f.x; f.dy = f.y;
    }
    // If no colon follows, Pos gives 80 and Num reads 0 there, because no line is longer than 80
    // characters.
    i = r.Pos(i, ':');
    f.eta = r.Num(i);
    b.fleets.push_back(f);
  }
  return b;
}

// ---- the walk, step by step as the driver's input phase takes it --------

std::string InputPhase(State& s, Switches sw) {
  Peer p(s, sw);
  p.Send("\r");
  if (p.LookFor("Press Return", "View")) p.Send("\r");
  p.LookFor("Introduction", "Press Return");
  p.Send("\r");
  // Recording starts after the introduction, so that text can't supply the first opening bracket,
  // which ReadCapture takes for the header.
  p.recording = true;
  p.WaitFor("(Press Return)");
  p.Send("\r");
  // A marker put into the capture by the walk itself. ReadCapture needs it at column 0, hence the
  // line feed in front.
  p.Record("\nMessages and Reports: \n");
  while (true) {
    int seg = p.LookForMany({"undeleted reports", "undeleted messages", "You have a world", "Press Return",
                             "MAIN COMMAND"});
    if (seg == 5) break;
    // Notices are read non-stop here and then kept, so their text is recorded without a pause
    // after each page.
    if (seg <= 2) { p.Send("ns\r"); p.WaitFor("delete ALL"); p.Send("n\r"); }
    else p.Send("\r");
  }
  p.Record("\nAll reports seen. \n");
  p.Send("x\r");
  p.WaitFor("MAIN COMMAND");
  p.Send("t\r");
  EXPECT_TRUE(p.LookFor("[A]->", "(Press Return)"));
  p.Send("a;l;ns\r");
  p.WaitFor("Press Return");
  p.Send("\r");
  p.WaitFor("MAIN COMMAND");
  p.Send("p;a;y\r;q\r");
  p.WaitFor("MAIN COMMAND");
  p.Send("g;p;o;i\r");
  // The listing may stop at a pause or offer to run non-stop, depending on the paging switch.
  // Either answer must bring the whole listing into the capture before the menu is left.
  p.Send(p.LookFor("Press Return", "non-stop") ? "\r;q\r" : "ns\r;q\r");
  p.WaitFor("MAIN COMMAND");
  p.Send("p\r");
  p.WaitFor("PLANET COMMAND");
  p.Send("d;l\r");
  p.Send(p.LookFor("PLANET COMMAND", "non-stop") ? "q\r" : "ns\r;q\r");
  p.WaitFor("MAIN COMMAND");
  p.Send("f;s\r");
  p.WaitFor("STARBASE COMMAND");
  p.Send("s\r");
  EXPECT_TRUE(p.LookFor("List starbases", "no starbases"));
  p.Send(" i\r");
  int seg;
  while ((seg = p.LookForMany({"Press Return", "STARBASE COMMAND", "non-stop"})) == 1) p.Send("\r");
  // Position 2 means the listing is over and the prompt is back. Otherwise the non-stop offer
  // still has to be answered before the two menus can be left.
  p.Send(seg == 2 ? "q;q\r" : "ns\r q;q\r");
  p.WaitFor("MAIN COMMAND");
  p.Send("f\r");
  p.WaitFor("FLEET COMMAND");
  p.Send("f;i;1\r");
  p.Send(p.LookFor("Press Return", "non-stop") ? "\r" : "ns\r");
  p.Send(p.LookFor("Press Return", "FLEET COMMAND") ? "\rq\r" : "q\r");
  p.WaitFor("MAIN COMMAND");
  // Switched off before leaving, so the talk of quitting stays out of the record.
  p.recording = false;
  p.Send("q;y\r");
  p.WaitFor("back to");
  EXPECT_EQ(p.Finish(), Session::End::Left);
  return p.capture;
}

std::string OwnerText(int owner) {
  return owner == OwnerNone ? "None" : owner == OwnerUnknown ? "?" : "#" + std::to_string(owner);
}

void CheckAgainstState(const Build& b, const State& s) {
  // Lines kept whole by the builder hold no escape characters.
  std::vector<std::string> whole = b.reports;
  whole.insert(whole.end(), b.status.begin(), b.status.end());
  whole.insert(whole.end(), b.empires.begin(), b.empires.end());
  whole.push_back(b.head1);
  whole.push_back(b.head2);
  whole.push_back(b.baseHead);
  for (const auto& l : whole) EXPECT_EQ(l.find('\x1b'), std::string::npos) << l;
  // The 2 stands for the marker line and the "MAIN MENU" line, which ReadCapture stores with the
  // reports. More lines are allowed, since a report can run over several.
  EXPECT_GE(b.reports.size(), 2u + s.reports.size() + s.messages.size());
  EXPECT_EQ(b.owner, "#" + std::to_string(s.player));
  EXPECT_EQ(b.year, s.year);
  ASSERT_EQ(b.planets.size(), s.planets.size());
  for (size_t i = 0; i < b.planets.size(); ++i) {
    const Row& r = b.planets[i];
    const Planet& p = s.planets[i];
    SCOPED_TRACE("planet row " + std::to_string(i + 1));
    EXPECT_EQ(r.x, p.x);
    EXPECT_EQ(r.y, p.y);
    EXPECT_EQ(r.name, p.name);
    EXPECT_EQ(r.owner, OwnerText(p.owner));
    EXPECT_EQ(r.maxprod, p.maxprod);
    EXPECT_EQ(std::atoi(r.seen.c_str()), p.seen);
    EXPECT_EQ(r.armies, p.armies);
    EXPECT_EQ(r.bats, p.batteries);
    EXPECT_EQ(r.prod, p.prod);
    EXPECT_EQ(r.stored, p.stored);
    // The field is four characters wide, so "Never" reads as "Neve".
    EXPECT_EQ(r.scout, p.scouted ? std::to_string(p.scouted) : "Neve");
  }
  EXPECT_EQ(b.tax, s.taxrate);
  EXPECT_LE(b.status.size(), 25u);
  EXPECT_EQ(b.empires.size(), s.empires.size());
  EXPECT_NE(b.head1.find("Planets"), std::string::npos);
  EXPECT_NE(b.head2.find("Owned"), std::string::npos);
  // The planner sorts the rows by the text at fixed columns: the empire's number right-aligned
  // in 24 to 25, the planets owned in 32 to 34, the current production in 52 to 57.
  auto field = [](const std::string& line, size_t col, size_t n) {
    // A line that is too short gives a text that matches no expected field. The check then fails
    // and shows the line, where substr could have thrown.
    return line.size() >= col + n ? line.substr(col, n) : std::string("(short line)");
  };
  auto right = [](int v, size_t n) {
    std::string t = std::to_string(v);
    // A value wider than the field is left whole, so an overflow shows up as a mismatch. The test
    // on the sizes keeps the unsigned subtraction from wrapping.
    return std::string(n > t.size() ? n - t.size() : 0, ' ') + t;
  };
  for (size_t i = 0; i < b.empires.size(); ++i) {
    const Empire& e = s.empires[i];
    const std::string& l = b.empires[i];
    EXPECT_EQ(l.compare(0, e.name.size(), e.name), 0) << l;
    std::string id = "#" + std::to_string(e.id);
    // The number sign takes part in the alignment: empire 7 must read " #7" and empire 12 "#12".
    // Ids need to stay below 100, or the count of blanks would wrap.
    EXPECT_EQ(field(l, 23, 3), std::string(3 - id.size(), ' ') + id) << l;
    EXPECT_EQ(field(l, 32, 3), right(WorldsOf(s, e.id), 3)) << l;
    EXPECT_EQ(field(l, 52, 6), right(ProductionOf(s, e.id), 6)) << l;
    EXPECT_EQ(l.find('\t'), std::string::npos) << l;
  }

  int mine = 0;
  for (const auto& p : s.planets) mine += p.owner == s.player;
  // Only the player's own planets have a details block, one apiece.
  ASSERT_EQ(int(b.blocks.size()), mine);
  for (const auto& bl : b.blocks) {
    const Planet* p = s.PlanetAt(bl.x, bl.y);
    ASSERT_TRUE(p) << bl.x << "," << bl.y;
    EXPECT_EQ(bl.spent, SpentPoints(*p));
    EXPECT_EQ(bl.avail, SpendLimit(s, *p));
    for (int k = 0; k < 9; ++k) EXPECT_EQ(bl.builds[k], p->builds[k]) << "build kind " << k;
  }

  EXPECT_NE(b.baseHead.find("Location"), std::string::npos);
  ASSERT_EQ(b.bases.size(), s.starbases.size());
  for (const auto& r : b.bases) {
    const Starbase& sb = s.starbases.at(r.num);
    EXPECT_EQ(r.x, sb.x); EXPECT_EQ(r.y, sb.y); EXPECT_EQ(r.dx, sb.dx); EXPECT_EQ(r.dy, sb.dy);
    const Planet* p = s.PlanetAt(sb.x, sb.y);
    // A starbase protects a planet when that planet is the player's and the base isn't on its way
    // elsewhere, meaning its destination is its own place.
    bool protects = p && p->owner == s.player && sb.dx == sb.x && sb.dy == sb.y;
    EXPECT_EQ(r.protect, protects) << r.line;
    EXPECT_EQ(r.line.find('\x1b'), std::string::npos);
  }

  ASSERT_EQ(b.fleets.size(), s.fleets.size());
  for (const auto& r : b.fleets) {
    SCOPED_TRACE("fleet " + std::to_string(r.num));
    const Fleet& f = s.fleets.at(r.num);
    EXPECT_EQ(r.x, f.x); EXPECT_EQ(r.y, f.y); EXPECT_EQ(r.solar, f.solar ? 1 : 0);
    EXPECT_EQ(r.speed, f.speed); EXPECT_EQ(r.roe, f.roe);
    EXPECT_EQ(r.mission, f.mission);
    EXPECT_EQ(r.join, (f.mission == 4 || f.mission == 13) ? f.join : 0);
    // For a fleet without a mission the state's destination is ignored, to match ReadCapture,
    // which fills in the fleet's own place.
    EXPECT_EQ(r.dx, f.mission == 0 ? f.x : f.dx);
    EXPECT_EQ(r.dy, f.mission == 0 ? f.y : f.dy);
    EXPECT_EQ(r.eta, f.mission == 0 ? 0 : TravelYears(f));
    for (int u = 0; u < 7; ++u) EXPECT_EQ(r.units[u], f.units[u]) << "unit kind " << u;
  }
}

State TestGame(int fleets) {
  NewGameOptions o;
  o.seed = 11;
  o.fleets = fleets;
  o.starbases = 10;
  o.planets = 30;
  o.empires = 9;
  State s = NewGame(o);
  // Builds in a queue and a fleet of every unit kind, so that every column has a value.
  for (auto& p : s.planets)
    if (p.owner == s.player) { p.builds[BArmy] = 2; p.builds[BBattery] = 1; p.stored = 90; break; }
  Fleet& f = s.fleets.begin()->second;
  // The counts differ from kind to kind, starting 10, 27, 44, so a number read from the wrong
  // entry is noticed.
  for (int u = 0; u < NumUnitKinds; ++u) f.units[u] = 10 + u * 17;
  // Makes the first fleet join fleet 2, so that the column for that mission's number is read at
  // least once.
  f.mission = 13;
  f.join = 2;
  return s;
}

class ListingColumns : public ::testing::TestWithParam<Paging> {};

TEST_P(ListingColumns, TheRecordedListingsReadBackAsTheGameState) {
  State s = TestGame(14);
  Switches sw;
  sw.paging = GetParam();
  // Copied before the walk because the session works on s. The listings are held against the game
  // as it stood at the start.
  State copy = s;
  std::string capture = InputPhase(s, sw);
  CheckAgainstState(ReadCapture(capture), copy);
}

INSTANTIATE_TEST_SUITE_P(Paging, ListingColumns,
                         ::testing::Values(Paging::Return, Paging::Nonstop, Paging::More),
                         [](const ::testing::TestParamInfo<Paging>& i) {
                           return std::string(i.param == Paging::Return ? "Return" : i.param == Paging::Nonstop ? "Nonstop" : "More");
                         });

TEST(ListingColumns, NoStarbasesStillEndsTheSectionAfterTheDriversMarker) {
  State s = TestGame(3);
  Switches sw;
  sw.noStarbases = true;
  Peer p(s, sw);
  ToMainCommand(p);
  p.Send("f;s\r");
  p.WaitFor("STARBASE COMMAND");
  p.Send("s\r");
  p.recording = true;
  EXPECT_FALSE(p.LookFor("List starbases", "no starbases"));
  // The marker goes in even though no base was listed, and the lines up to the next "STARBASE
  // COMMAND" must then not look like rows.
  p.Record("\nListing starbases");
  p.Send("q;q\r");
  p.WaitFor("MAIN COMMAND");
  Reader r(p.capture);
  r.Next();
  r.SkipUntil("Listing starbases");
  r.SkipLines(1);
  r.Next();  // the heading
  r.Next();
  while (!r.Begins("STARBASE COMMAND")) {
    EXPECT_EQ(r.Num(0), 0) << r.line;
    r.Next();
  }
}

TEST(ListingColumns, NothingBetweenTheSpeedOrderAndItsMaximumHoldsABracket) {
  State s = TestGame(3);
  Peer p(s, Switches{});
  ToMainCommand(p);
  p.Send("f\r");
  p.WaitFor("FLEET COMMAND");
  p.WaitFor("->");
  int n = s.fleets.begin()->first;
  p.Send("c;s;" + std::to_string(n) + "\r");
  // The first "[" after the order has to be the one before the maximum. Another one earlier would
  // make GetNumber read something else.
  p.WaitFor("[");
  EXPECT_EQ(p.GetNumber(), MaxSpeed(s.fleets.begin()->second));
}

}  // namespace

namespace {

TEST(ListingColumns, SlowAndChunkedAnswersGiveTheSameRecord) {
  // Two equal games, because each walk needs a state of its own that the other walk hasn't
  // touched.
  State a = TestGame(4), b = TestGame(4);
  Switches slow;
  slow.delayMs = 1;
  slow.chunk = 5;
  slow.gapMs = 0;
  EXPECT_EQ(InputPhase(a, Switches{}), InputPhase(b, slow));
}

}  // namespace

namespace {

TEST(ListingColumns, TheLargestGameStaysInItsColumns) {
  NewGameOptions o;
  o.seed = 77;
  o.size = 45;
  o.planets = 125;
  o.fleets = 499;
  o.starbases = 200;
  o.empires = 30;
  o.year = 3999;
  State s = NewGame(o);
  // The map is ordered by fleet number, so its last key is the highest. With 499 fleets that is
  // 500, so the numbers don't simply run from 1 to the count, and the listing has to fit three
  // digits.
  EXPECT_EQ(s.fleets.rbegin()->first, 500);
  State copy = s;
  CheckAgainstState(ReadCapture(InputPhase(s, Switches{})), copy);
}

}  // namespace
