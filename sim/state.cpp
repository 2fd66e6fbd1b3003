/*
 * Finds empires, planets and fleets in a State, and turns a whole State into text and back.
 * DumpState writes one record per line, quoting free text so that it fits on that line. ParseState
 * splits each line with ParseRecord and fills a State by record kind. LoadState and SaveState wrap
 * the pair with file access. A change to the format has to be made in both DumpState and
 * ParseState, or saved games stop reading back.
 */
#include "state.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include "rules.h"

namespace zdsim {

// Null when no empire has the id. The pointer goes into the vector, so adding empires can
// invalidate it.
const Empire* State::EmpireById(int id) const {
  for (const auto& e : empires)
    if (e.id == id) return &e;
  return nullptr;
}

// One past the highest number in use, since the map is sorted: with fleets 1, 2 and 5 the next is
// 6, and the gap at 3 stays.
int State::NextFleetNumber() const { return fleets.empty() ? 1 : fleets.rbegin()->first + 1; }
int State::NextStarbaseNumber() const { return starbases.empty() ? 1 : starbases.rbegin()->first + 1; }

Planet* State::PlanetAt(int x, int y) {
  for (auto& p : planets)
    if (p.x == x && p.y == y) return &p;
  return nullptr;
}
const Planet* State::PlanetAt(int x, int y) const {
  for (const auto& p : planets)
    if (p.x == x && p.y == y) return &p;
  return nullptr;
}

// Null for an unknown number. Unlike a pointer from PlanetAt, which points into a vector, this one
// stays good while other fleets are added or removed.
Fleet* State::FindFleet(int num) {
  auto it = fleets.find(num);
  return it == fleets.end() ? nullptr : &it->second;
}

namespace {

// Keeps a text on one line of printable ASCII: a newline becomes \n and the byte E9 becomes \xE9.
// ParseRecord undoes it, so both must know the same escapes.
std::string Quote(const std::string& t) {
  std::string out = "\"";
  // Unsigned, so that bytes from 0x80 up compare as large values and get escaped rather than
  // turning negative.
  for (unsigned char c : t) {
    if (c == '"' || c == '\\') { out += '\\'; out += char(c); }
    else if (c == '\n') out += "\\n";
    else if (c < 0x20 || c >= 0x7f) { char b[8]; std::snprintf(b, sizeof b, "\\x%02X", c); out += b; }
    else out += char(c);
  }
  return out + "\"";
}

template <class A>
std::string Joined(const A& a) {
  std::string out;
  for (size_t i = 0; i < a.size(); ++i) out += (i ? "," : "") + std::to_string(a[i]);
  return out;
}

std::string UnitsText(const Fleet& f) {
  // Must follow the order of enum Unit: the labels are for the reader only, as Ints drops them and
  // ParseState goes by position.
  static const char* names[NumUnitKinds] = {"FTT", "ETT", "DD", "CA", "BB", "SC", "ET"};
  std::string out;
  for (int u = 0; u < NumUnitKinds; ++u) out += (u ? "," : "") + std::string(names[u]) + ":" + std::to_string(f.units[u]);
  return out;
}

// One parsed line: its kind and its key=value fields.
struct Record {
  std::string kind;
  std::map<std::string, std::string> f;
  // A missing key gives the default, but a key that is present with an unreadable or empty value
  // throws, naming the key.
  int Int(const char* key, int def = 0) const {
    auto it = f.find(key);
    if (it == f.end()) return def;
    try { return std::stoi(it->second); } catch (...) { throw std::runtime_error(std::string("bad number for ") + key + ": " + it->second); }
  }
  std::string Str(const char* key) const {
    auto it = f.find(key);
    return it == f.end() ? std::string() : it->second;
  }
};

// Splits "kind key=value ..." at blanks. Only a quoted value may hold blanks, as in name="New
// Terra". Failures raised through fail carry the line number already, which is why ParseState
// calls this outside its try block.
Record ParseRecord(const std::string& line, int lineno) {
  Record r;
  size_t i = 0, n = line.size();
  auto fail = [&](const char* why) {
    throw std::runtime_error("state line " + std::to_string(lineno) + ": " + why);
  };
  while (i < n && line[i] != ' ') r.kind += line[i++];
  while (i < n) {
    while (i < n && line[i] == ' ') ++i;
    if (i >= n) break;
    std::string key;
    while (i < n && line[i] != '=' && line[i] != ' ') key += line[i++];
    if (i >= n || line[i] != '=') fail("field without '='");
    ++i;
    std::string val;
    if (i < n && line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        char c = line[i++];
        if (c == '"') { closed = true; break; }
        if (c != '\\') { val += c; continue; }
        if (i >= n) fail("dangling escape");
        char e = line[i++];
        if (e == 'n') val += '\n';
        else if (e == 'x' && i + 1 < n) { val += char(std::stoi(line.substr(i, 2), nullptr, 16)); i += 2; }
        else val += e;
      }
      if (!closed) fail("unterminated text");
    } else {
      while (i < n && line[i] != ' ') val += line[i++];
    }
    // A key given twice keeps its last value.
    r.f[key] = val;
  }
  return r;
}

// Reads "3,0,2" and "FTT:3,ETT:0" alike, taking what follows the colon if there is one. Empty text
// gives an empty list.
std::vector<int> Ints(const std::string& text) {
  std::vector<int> out;
  std::stringstream ss(text);
  std::string part;
  while (std::getline(ss, part, ',')) {
    auto colon = part.find(':');
    out.push_back(std::stoi(colon == std::string::npos ? part : part.substr(colon + 1)));
  }
  return out;
}

}  // namespace

std::string DumpState(const State& s) {
  std::ostringstream o;
  o << "zdsim-state 1\n";
  o << "game seed=" << s.seed << " year=" << s.year << " size=" << s.size << " player=" << s.player
    << " owner=" << s.OwnerId() << " taxrate=" << s.taxrate << " home=" << s.home << " orders=" << s.orders
    << "\n";
  for (const auto& e : s.empires)
    o << "empire id=" << e.id << " name=" << Quote(e.name) << " ruler=" << Quote(e.ruler) << " worlds=" << e.worlds
      << " prod=" << e.prod << " relation=" << Quote(e.relation) << "\n";
  // Counts from 1 to match State::home. ParseState does not read n back: a planet's index is its
  // place among the planet lines, so reordering them would move the home world.
  int n = 0;
  for (const auto& p : s.planets) {
    ++n;
    o << "planet n=" << n << " x=" << p.x << " y=" << p.y << " name=" << Quote(p.name) << " owner=" << p.owner
      << " maxprod=" << p.maxprod << " prod=" << p.prod << " stored=" << p.stored << " armies=" << p.armies
      << " batteries=" << p.batteries << " seen=" << p.seen << " scouted=" << p.scouted
      << " builds=" << Joined(p.builds);
    // Spent, limit and protected are worked out from the rules for the player's own planets, for
    // whoever reads the dump. ParseState ignores them, as it does a fleet's maxspeed and eta.
    if (p.owner == s.player)
      o << " spent=" << SpentPoints(p) << " limit=" << SpendLimit(s, p)
        << " protected=" << (ProtectedByStarbase(s, p) ? 1 : 0);
    o << "\n";
  }
  for (const auto& [num, f] : s.fleets)
    o << "fleet n=" << num << " x=" << f.x << " y=" << f.y << " solar=" << (f.solar ? 1 : 0) << " speed=" << f.speed
      << " roe=" << f.roe << " mission=" << f.mission << " dest=" << f.dx << "," << f.dy << " join=" << f.join
      << " units=" << UnitsText(f) << " maxspeed=" << MaxSpeed(f) << " eta=" << TravelYears(f) << "\n";
  for (const auto& [num, b] : s.starbases)
    o << "starbase n=" << num << " x=" << b.x << " y=" << b.y << " dest=" << b.dx << "," << b.dy << " age=" << b.age
      << " fighters=" << b.fighters << " shields=" << b.shields << " points=" << b.points << "\n";
  for (const auto& r : s.reports) o << "report text=" << Quote(r) << "\n";
  for (const auto& m : s.messages)
    o << "message from=" << m.from << " year=" << m.year << " text=" << Quote(m.text) << "\n";
  for (const auto& m : s.sent) o << "sent to=" << m.to << " year=" << m.year << " text=" << Quote(m.text) << "\n";
  for (const auto& l : s.log) o << "order text=" << Quote(l) << "\n";
  return o.str();
}

State ParseState(const std::string& text) {
  State s;
  std::istringstream in(text);
  std::string line;
  int lineno = 0;
  bool header = false;
  while (std::getline(in, line)) {
    ++lineno;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines and # lines are skipped even ahead of the header, so a file of nothing else ends
    // in the "empty state file" error.
    if (line.empty() || line[0] == '#') continue;
    if (!header) {
      if (line != "zdsim-state 1") throw std::runtime_error("not a zdsim state file (first line: " + line + ")");
      header = true;
      continue;
    }
    Record r = ParseRecord(line, lineno);
    try {
      if (r.kind == "game") {
        // The seed has 64 bits and would not fit through Int.
        s.seed = std::stoull(r.Str("seed").empty() ? "0" : r.Str("seed"));
        s.year = r.Int("year", 3000);
        s.size = r.Int("size", 27);
        s.player = r.Int("player", 1);
        s.taxrate = r.Int("taxrate", 15);
        s.home = r.Int("home", 1);
        s.orders = r.Int("orders");
      } else if (r.kind == "empire") {
        Empire e;
        e.id = r.Int("id");
        e.name = r.Str("name");
        e.ruler = r.Str("ruler");
        e.worlds = r.Int("worlds");
        e.prod = r.Int("prod");
        e.relation = r.Str("relation");
        s.empires.push_back(e);
      } else if (r.kind == "planet") {
        Planet p;
        p.x = r.Int("x"); p.y = r.Int("y");
        p.name = r.Str("name");
        p.owner = r.Int("owner");
        p.maxprod = r.Int("maxprod"); p.prod = r.Int("prod"); p.stored = r.Int("stored");
        p.armies = r.Int("armies"); p.batteries = r.Int("batteries");
        p.seen = r.Int("seen"); p.scouted = r.Int("scouted");
        auto b = Ints(r.Str("builds"));
        // Surplus numbers are dropped and missing ones leave zeros, so a shorter list still loads.
        for (size_t k = 0; k < b.size() && k < p.builds.size(); ++k) p.builds[k] = b[k];
        s.planets.push_back(p);
      } else if (r.kind == "fleet") {
        Fleet f;
        f.num = r.Int("n");
        f.x = r.Int("x"); f.y = r.Int("y");
        f.solar = r.Int("solar") != 0;
        f.speed = r.Int("speed", 1); f.roe = r.Int("roe", 5);
        f.mission = r.Int("mission");
        auto d = Ints(r.Str("dest"));
        // Anything but exactly two numbers leaves the destination at 0,0.
        if (d.size() == 2) { f.dx = d[0]; f.dy = d[1]; }
        f.join = r.Int("join");
        auto u = Ints(r.Str("units"));
        for (size_t k = 0; k < u.size() && k < f.units.size(); ++k) f.units[k] = u[k];
        // Has to come after the units are filled in, because MaxSpeed depends on them: speed=6
        // with a battleship aboard becomes 4 at most.
        f.speed = std::clamp(f.speed, 1, MaxSpeed(f));  // a state written by hand may say more
        // A second record with the same number replaces the first, whereas empires and planets are
        // simply appended.
        s.fleets[f.num] = f;
      } else if (r.kind == "starbase") {
        Starbase b;
        b.num = r.Int("n");
        b.x = r.Int("x"); b.y = r.Int("y");
        auto d = Ints(r.Str("dest"));
        if (d.size() == 2) { b.dx = d[0]; b.dy = d[1]; }
        b.age = r.Int("age"); b.fighters = r.Int("fighters"); b.shields = r.Int("shields"); b.points = r.Int("points");
        s.starbases[b.num] = b;
      } else if (r.kind == "report") {
        s.reports.push_back(r.Str("text"));
      } else if (r.kind == "message") {
        s.messages.push_back({r.Int("from"), r.Int("year"), r.Str("text")});
      } else if (r.kind == "sent") {
        s.sent.push_back({r.Int("to"), r.Int("year"), r.Str("text")});
      } else if (r.kind == "order") {
        s.log.push_back(r.Str("text"));
      } else {
        throw std::runtime_error("unknown record '" + r.kind + "'");
      }
    } catch (const std::runtime_error& e) {
      // Adds the line number to errors from Int and to the unknown record error. Failed
      // conversions in Ints or stoull are not runtime_errors and fall to the handler below.
      throw std::runtime_error("state line " + std::to_string(lineno) + ": " + e.what());
    } catch (const std::exception&) {
      throw std::runtime_error("state line " + std::to_string(lineno) + ": bad value");
    }
  }
  if (!header) throw std::runtime_error("empty state file");
  return s;
}

State LoadState(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open state file " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseState(ss.str());
}

void SaveState(const State& s, const std::string& path) {
  // The process id keeps two processes saving to the same path from sharing a temporary file.
  std::string tmp = path + ".tmp" + std::to_string(getpid());
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + tmp);
    out << DumpState(s);
    out.flush();
    // Checked after the flush, since a full disk may show only when the buffer is written out.
    // Throwing here leaves the old state file untouched.
    if (!out) throw std::runtime_error("cannot write " + tmp);
  }
  // On POSIX the rename replaces the old file in one step, so a reader finds either the old state
  // or the new one, never half of it.
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    throw std::runtime_error("cannot replace " + path);
  }
}

}  // namespace zdsim
