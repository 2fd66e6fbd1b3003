/*
 * Turns a game state into the text of the screens: the functions build strings, print nothing and
 * leave the state as it was. A screen is mostly a head with title and headings, followed by a row
 * or block per object that the caller asks for one at a time. Columns are held by a small row
 * builder that refuses overlapping text, so long names are cut before they go into the tables.
 * Worlds and production are counted anew from the planets at each call, so no total has to be kept
 * in step. Build points, speeds and travel times come from the rules.
 */
#include "listings.h"

#include <cstdio>
#include <stdexcept>

#include "rules.h"

namespace zdsim {

namespace {

// A line built by columns: At() pads with blanks to the column, then appends.
class Row {
 public:
  // Columns count from 0, and text may touch its neighbour: a row of 7 characters takes At(7) with
  // no blank between, while At(6) throws. An overlong value thus stops the listing instead of
  // shifting the columns after it.
  Row& At(size_t col, const std::string& text) {
    // This has to come before the padding: both numbers are unsigned, so for a row already past
    // the column the subtraction below would wrap round to a huge count of blanks.
    if (s_.size() > col) throw std::logic_error("column overlap at " + std::to_string(col) + ": " + s_);
    s_.append(col - s_.size(), ' ');
    s_ += text;
    return *this;
  }
  // Appends right at the end with no column check; if the text runs too far, the next At()
  // notices.
  Row& Add(const std::string& text) { s_ += text; return *this; }
  std::string str() const { return s_; }
 private:
  std::string s_;
};

// The format must hold exactly one int conversion. Its width is a minimum only: "%4d" turns 12345
// into five characters, so the columns need some room to spare.
std::string Fmt(const char* f, int v) {
  char b[32];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

// The result has exactly the given width. Dots("Name", 20) starts with 5 characters, adds seven
// pairs to reach 19, and gets one blank from the resize.
std::string Dots(const std::string& label, size_t width) {
  std::string s = label + " ";
  while (s.size() + 2 <= width) s += ". ";
  // Resizing pads a short line and also cuts a label longer than the width, so the value after it
  // starts in its column either way.
  s.resize(width, ' ');
  return s;
}

}  // namespace

std::string Coord(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

int WorldsOf(const State& s, int empire) {
  int n = 0;
  for (const auto& p : s.planets) n += p.owner == empire;
  return n;
}
int ProductionOf(const State& s, int empire) {
  int n = 0;
  for (const auto& p : s.planets)
    if (p.owner == empire) n += p.prod;
  return n;
}

// Four characters in each case: 5 becomes " #5 " and 12 becomes " #12". Ids are expected to have
// one or two digits.
std::string OwnerColumn(int owner) {
  if (owner == OwnerNone) return "None";
  if (owner == OwnerUnknown) return "  ? ";
  std::string id = " #" + std::to_string(owner);
  id.resize(4, ' ');
  return id;
}

// A player with no empire record still gets the full screen, with "Unknown" for both names, so the
// number and order of lines stay the same.
Lines HeaderScreen(const State& s) {
  const Empire* me = s.EmpireById(s.player);
  std::string name = me ? me->name : "Unknown";
  std::string ruler = me ? me->ruler : "Unknown";
  Lines l;
  l.push_back("");
  l.push_back("Welcome back, " + ruler + ",");
  l.push_back("ruler of (Empire " + s.OwnerId() + ")  " + name);
  l.push_back("");
  // "Current Year " is 13 characters long, which puts the year at the column listings.h promises.
  // Rewording it moves the year for whoever reads the screen by position.
  l.push_back("Current Year " + std::to_string(s.year) + "       Galaxy " + std::to_string(s.size) + " x " +
              std::to_string(s.size) + "       Empires " + std::to_string(s.empires.size()));
  l.push_back("");
  l.push_back("Your worlds: " + std::to_string(WorldsOf(s, s.player)) + "   Fleets: " +
              std::to_string(s.fleets.size()) + "   Starbases: " + std::to_string(s.starbases.size()));
  l.push_back("");
  return l;
}

Lines PlanetListHead(const State& s) {
  Lines l;
  l.push_back("Database List of known planets, Empire " + s.OwnerId());
  l.push_back("");
  l.push_back("Year " + std::to_string(s.year) + ", " + std::to_string(s.planets.size()) + " planets known");
  l.push_back("");
  l.push_back(Row().At(0, "Sector").At(7, "Name").At(29, "Owner").At(36, "Max").At(41, "Seen").At(47, "Armies")
                  .At(59, "Prod").At(65, "Stored").At(73, "Scout").str());
  // "Batt" needs this second heading line: "Armies" above fills columns 47 to 52, so At(52) in the
  // same row would throw.
  l.push_back(Row().At(36, "Prod").At(52, "Batt").str());
  l.push_back(std::string(78, '-'));
  return l;
}

// The name is cut to 20 characters and so ends by column 27, before the owner at 29. Numbers must
// fit likewise: armies start at 47 and batteries at 52, which leaves room for five digits.
std::string PlanetRow(const Planet& p) {
  std::string name = p.name.substr(0, 20);
  std::string scout = p.scouted ? std::to_string(p.scouted) : "Never";
  return Row()
      .At(0, Fmt("%2d", p.x)).Add(",").Add(std::to_string(p.y))
      .At(7, name)
      .At(29, OwnerColumn(p.owner))
      .At(36, Fmt("%4d", p.maxprod))
      .At(41, Fmt("%5d", p.seen))
      .At(47, Fmt("%4d", p.armies))
      .At(52, Fmt("%4d", p.batteries))
      .At(59, Fmt("%4d", p.prod))
      .At(65, Fmt("%5d", p.stored))
      .At(73, scout)
      .str();
}

Lines PlanetDetailsHead(const State& s) {
  Lines l;
  l.push_back("");
  l.push_back("PLANETARY DETAIL REPORT   Empire " + s.OwnerId() + "   Year " + std::to_string(s.year));
  l.push_back("");
  l.push_back(std::to_string(WorldsOf(s, s.player)) + " worlds under your rule");
  l.push_back(std::string(78, '='));
  l.push_back("");
  return l;
}

// Each line has two halves: a label of 20 with its value from column 20, and a label of 22 from 41
// with its number at 63. A left value therefore has 21 columns.
Lines PlanetDetailsBlock(const State& s, const Planet& p) {
  int spent = SpentPoints(p);
  int avail = SpendLimit(s, p) - spent;
  Lines l;
  l.push_back(Row().At(0, Dots("Location", 20)).At(20, Coord(p.x, p.y)).At(41, Dots("Points Spent", 22))
                  .At(63, Fmt("%5d", spent)).str());
  l.push_back(Row().At(0, Dots("Name", 20)).At(20, p.name).At(41, Dots("Points Available", 22))
                  .At(63, Fmt("%5d", avail)).str());
  l.push_back(Row().At(0, Dots("Production", 20)).At(20, std::to_string(p.prod) + " of " + std::to_string(p.maxprod))
                  .At(41, Dots("Stored Points", 22)).At(63, Fmt("%5d", p.stored)).str());
  l.push_back(Row().At(0, Dots("Armies", 20)).At(20, std::to_string(p.armies)).At(41, Dots("Ground Batteries", 22))
                  .At(63, Fmt("%5d", p.batteries)).str());
  bool any = false;
  // Kinds with nothing queued are skipped. The flag does two jobs: only the first line shown
  // carries the "Building" label, and if it is still false after the loop, the block says
  // "Nothing".
  for (int k = 0; k < NumBuildKinds; ++k) {
    if (p.builds[k] == 0) continue;
    l.push_back(Row().At(0, any ? "" : "Building").At(15, Fmt("%4d", p.builds[k])).At(21, BuildName(k)).str());
    any = true;
  }
  if (!any) l.push_back(Row().At(0, "Building").At(19, "Nothing").str());
  l.push_back("");
  return l;
}

// Multiplies before dividing, since both are integers: production 130 at 15 percent gives 1950 /
// 100 = 19, while 15 / 100 first would give 0.
std::string TaxRateLine(const State& s) {
  return Row().At(0, Dots("Tax revenue", 22)).Add(std::to_string(ProductionOf(s, s.player) * s.taxrate / 100))
      .At(40, Dots("Tax Rate", 29)).At(69, Fmt("%3d", s.taxrate)).Add("%").str();
}

// Armies and stored points are summed over the player's own planets only, while ships are summed
// over all fleets in the state and all unit kinds, full and empty transports alike.
Lines StatusReport(const State& s) {
  const Empire* me = s.EmpireById(s.player);
  int armies = 0, stored = 0, ships = 0;
  for (const auto& p : s.planets)
    if (p.owner == s.player) { armies += p.armies; stored += p.stored; }
  for (const auto& [n, f] : s.fleets)
    for (int u = 0; u < NumUnitKinds; ++u) ships += f.units[u];
  // The left value has columns 22 to 39, so 18 characters; a longer one makes the At(40) throw.
  // The right value ends the row and has no limit.
  auto two = [](const std::string& a, const std::string& av, const std::string& b, const std::string& bv) {
    return Row().At(0, Dots(a, 22)).Add(av).At(40, Dots(b, 29)).Add(bv).str();
  };
  Lines l;
  l.push_back(two("Empire", me ? me->name : "?", "Empire number", s.OwnerId()));
  l.push_back(two("Ruler", me ? me->ruler : "?", "Game year", std::to_string(s.year)));
  l.push_back("");
  l.push_back(two("Worlds", std::to_string(WorldsOf(s, s.player)), "Total production",
                  std::to_string(ProductionOf(s, s.player))));
  l.push_back(two("Stored points", std::to_string(stored), "Armies on worlds", std::to_string(armies)));
  l.push_back(two("Fleets", std::to_string(s.fleets.size()), "Ships in fleets", std::to_string(ships)));
  l.push_back(two("Starbases", std::to_string(s.starbases.size()), "Messages sent", std::to_string(s.sent.size())));
  l.push_back(TaxRateLine(s));
  return l;
}

// The other empires: the empire's number right-aligned in columns 24 to 25, the planets it
// owns in 32 to 34 and its current production in 52 to 57, where a sort by column reads them.
Lines EmpireReportHead(const State& s) {
  Lines l;
  l.push_back("");
  l.push_back("INTELLIGENCE REPORT ON THE EMPIRES, YEAR " + std::to_string(s.year));
  l.push_back(Row().At(0, "Empire").At(23, "Emp").At(29, "Planets").At(37, "Ruler").At(51, "Current")
                  .At(61, "Relation").str());
  l.push_back("");
  l.push_back(Row().At(0, "Name").At(24, "Id").At(30, "Owned").At(54, "Prod").str());
  l.push_back(Row().At(0, "-----------").At(23, "---").At(29, "-------").At(37, "--------------")
                  .At(51, "-------").At(61, "--------").str());
  return l;
}

// The "#" is joined to the number before padding, so 5 gives " #5" and 12 gives "#12", both ending
// in column 25. The cuts keep the name before column 23 and the ruler before 52.
std::string EmpireRow(const State& s, const Empire& e) {
  char id[8];
  std::snprintf(id, sizeof id, "%3s", ("#" + std::to_string(e.id)).c_str());
  return Row().At(0, e.name.substr(0, 21)).At(23, id).At(32, Fmt("%3d", WorldsOf(s, e.id)))
      .At(37, e.ruler.substr(0, 14)).At(52, Fmt("%6d", ProductionOf(s, e.id))).At(61, e.relation).str();
}

Lines StarbaseListHead(const State& s) {
  Lines l;
  l.push_back("Listing starbases of Empire " + s.OwnerId());
  l.push_back("");
  l.push_back(Row().At(0, "No.").At(5, "Location").At(16, "Destination").At(29, "Age").At(34, "Fighters")
                  .At(44, "Shields").At(52, "Pts").At(57, "Status").str());
  l.push_back(Row().At(0, "---").At(5, "--------").At(16, "-----------").At(29, "---").At(34, "--------")
                  .At(44, "-------").At(52, "---").At(57, "-------").str());
  return l;
}

// A base counts as moving when its destination differs from its position. One at rest shows
// "Protect" only with a planet of the player's in the same sector; no planet there, or another's,
// gives "Idle".
std::string StarbaseRow(const State& s, const Starbase& b) {
  bool moving = b.dx != b.x || b.dy != b.y;
  const Planet* p = s.PlanetAt(b.x, b.y);
  std::string status = moving ? "Moving" : (p && p->owner == s.player ? "Protect" : "Idle");
  return Row().At(0, Fmt("%3d", b.num)).At(5, Coord(b.x, b.y)).At(16, Coord(b.dx, b.dy)).At(29, Fmt("%3d", b.age))
      .At(34, Fmt("%8d", b.fighters)).At(44, Fmt("%7d", b.shields)).At(52, Fmt("%3d", b.points)).At(57, status).str();
}

Lines FleetListHead(const State& s) {
  Lines l;
  l.push_back("Listing fleets of Empire " + s.OwnerId() + ", year " + std::to_string(s.year));
  l.push_back("");
  l.push_back("Fleet; position, speed and ROE / ships / standing orders");
  l.push_back(std::string(78, '-'));
  l.push_back("");
  return l;
}

std::string FleetLocationText(const Fleet& f) {
  return std::string(f.solar ? "Solar system " : "Deep space ") + Coord(f.x, f.y);
}

// Missions 4 and 13 are aimed at something with a number, so they show the join number besides the
// place; the others show only their name and place.
std::string FleetMissionText(const Fleet& f) {
  switch (f.mission) {
    case 0: return "No standing orders";
    case 4: return "Guard Starbase " + std::to_string(f.join) + " at " + Coord(f.dx, f.dy);
    case 13: return "Join " + std::to_string(f.join) + " at " + Coord(f.dx, f.dy);
    default: return std::string(MissionName(f.mission)) + " " + Coord(f.dx, f.dy);
  }
}

Lines FleetEntry(const Fleet& f) {
  Lines l;
  l.push_back(Row().At(0, Fmt("%3d", f.num)).Add(";").Add("  ").Add(FleetLocationText(f)).Add("  Speed: ")
                  .Add(std::to_string(f.speed)).Add("  Max: ").Add(std::to_string(MaxSpeed(f))).Add("  ROE: ")
                  .Add(std::to_string(f.roe)).str());
  // Ships: each entry is a code, "=" and the count; entries two blanks apart. TT counts all
  // transports, AR the armies aboard (the full ones).
  std::string ships = "      Ships:";
  const int order[] = {Battleship, Cruiser, Destroyer, EmptyTT, FullTT, Scout, Etac};
  for (int u : order) {
    // Full transports are counted twice on purpose: 3 empty and 2 full show 5 under the first code
    // and 2 under the second.
    int n = u == EmptyTT ? f.units[EmptyTT] + f.units[FullTT] : f.units[u];
    if (n == 0) continue;
    ships += "  " + std::string(UnitCode(u)) + "=" + std::to_string(n);
  }
  // Added even when no ship was listed, because readers count on three lines per fleet.
  l.push_back(ships);
  l.push_back("   " + FleetMissionText(f) + "  ETA: " + std::to_string(f.mission == 0 ? 0 : TravelYears(f)));
  return l;
}

}  // namespace zdsim
