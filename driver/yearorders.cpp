/*
 * Keeps a year's orders in a line-based text file and reads them back. The file holds a heading
 * with the year, a "start" line per fleet, three lines per order, and an ending line that proves
 * it whole. SaveOrdersOfYear builds the full text in memory before writing it; ReadOrdersOfYear
 * parses into a local record and hands it over only when every line has been understood.
 * EarlierRunsOf and ResetOrdersOfYear both rest on that reader, so a damaged file counts as no
 * orders at all. Writer and reader share the field order and the key words, and must change
 * together.
 */
#include "yearorders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "safefile.h"

const char OrdersOfYearFile[] = "GIVEN.ZDH";

namespace {

constexpr const char* Heading = "Orders given in";
constexpr const char* Ending = "End of the orders given.";

// The 22 fields of a fleet record, in the record's order.
std::string FleetText(const FLEETS& f) {
  // ReadFleet takes the numbers back by position, so this order must match its assignments and the
  // files already saved.
  const int16_t fields[] = {f.XCord,   f.YCord,  f.Solar,   f.Speed,  f.ROE,    f.Status,
                            f.Mission, f.ETA,    f.Created, f.ZDFleet, f.JoinTo, f.XDest,
                            f.YDest,   f.LoadTT, f.UnloadTT};
  std::string out;
  for (int16_t v : fields) out += std::to_string(v) + " ";
  for (int u = 0; u < MaxUnits; ++u) out += std::to_string(f.Units[u]) + (u + 1 < MaxUnits ? " " : "");
  return out;
}

// False when a number is missing or does not fit 16 bits; f is then left untouched, since the
// fields are assigned only after all have been read.
bool ReadFleet(std::istream& in, FLEETS& f) {
  // Read aside: the record is packed, its fields not where an int16_t* may point.
  int16_t v[15 + MaxUnits];
  for (int16_t& n : v)
    if (!(in >> n)) return false;
  f.XCord = v[0], f.YCord = v[1], f.Solar = v[2], f.Speed = v[3], f.ROE = v[4];
  f.Status = v[5], f.Mission = v[6], f.ETA = v[7], f.Created = v[8], f.ZDFleet = v[9];
  f.JoinTo = v[10], f.XDest = v[11], f.YDest = v[12], f.LoadTT = v[13], f.UnloadTT = v[14];
  for (int u = 0; u < MaxUnits; ++u) f.Units[u] = v[15 + u];
  return true;
}

// A text of one line: line breaks never get into it.
std::string OneLine(const std::string& s) {
  // Each break becomes one blank, so "\r\n" leaves two. A break left in would split the record and
  // make the reader refuse the whole file.
  std::string out = s;
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

// The text after `key` and one blank, when the line begins with them.
bool After(const std::string& line, const char* key, std::string& rest) {
  const std::size_t n = std::strlen(key);
  // The blank is required even when nothing follows it: "words " gives an empty rest, while
  // "words" alone does not match.
  if (line.compare(0, n, key) != 0 || line.size() < n + 1 || line[n] != ' ') return false;
  rest = line.substr(n + 1);
  return true;
}

}  // namespace

bool ReadOrdersOfYear(OrdersOfYear& year, const char* name) {
  std::FILE* f = std::fopen(name, "rb");
  if (!f) return false;
  std::string text;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);
  std::vector<std::string> lines;
  std::string line;
  // Only text closed by a line feed becomes a line; a tail without one is dropped, so an ending
  // line cut before its line feed does not count.
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  // A file cut short lacks this last line and is refused before anything is parsed.
  if (lines.empty() || lines.back() != Ending) return false;

  OrdersOfYear read;
  std::string rest;
  // The bound leaves out the ending line, already checked.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (After(l, Heading, rest)) {
      read.year = std::atoi(rest.c_str());
    } else if (After(l, "start", rest)) {
      std::istringstream in(rest);
      FLEETS fleet{};
      if (!ReadFleet(in, fleet)) return false;
      read.start.push_back(fleet);
    } else if (After(l, "order", rest)) {
      // order KIND RECORD SOURCE VALUE MERGED, then the record, the starbase's mission and
      // destination; the next two lines hold its words and the game's answer.
      std::istringstream in(rest);
      int kind = 0, merged = 0;
      int16_t mission = 0, x = 0, y = 0;  // the starbase record is packed: read aside
      // Tax only fills the field until KindOfCode sets the real kind from the number read.
      GivenOrder o{OrderKind::Tax, ""};
      if (!(in >> kind >> o.record >> o.source >> o.value >> merged) ||
          !KindOfCode(kind, o.kind) || !ReadFleet(in, o.fleet) || !(in >> mission >> x >> y))
        return false;
      o.merged = merged != 0;
      o.base.Mission = mission;
      o.base.XDest = x;
      o.base.YDest = y;
      // Both text lines must stand before the ending line: with 5 lines, an order at index 1 has
      // them at 2 and 3, the ending at 4.
      if (i + 3 >= lines.size() || !After(lines[i + 1], "words", o.words) ||
          !After(lines[i + 2], "answer", o.answer))
        return false;
      // Steps over the words and the answer; the loop's own increment then reaches the next
      // record.
      i += 2;
      read.orders.push_back(o);
    } else {
      return false;
    }
  }
  // Catches a file without a heading, or one whose year does not read as a number.
  if (read.year == 0) return false;
  year = std::move(read);
  return true;
}

bool EarlierRunsOf(int year, OrdersOfYear& runs) {
  OrdersOfYear read;
  // Orders without the starting fleets are refused as well, and runs stays as it was.
  if (!ReadOrdersOfYear(read) || read.year != year || read.start.empty()) return false;
  runs = std::move(read);
  return true;
}

bool SaveOrdersOfYear(const OrdersOfYear& year, const char* name) {
  std::string text = std::string(Heading) + " " + std::to_string(year.year) + "\r\n";
  for (const FLEETS& f : year.start) text += "start " + FleetText(f) + "\r\n";
  for (const GivenOrder& o : year.orders) {
    // KindCode gives a negative number for such a kind; its words and answer are left out with it.
    if (KindCode(o.kind) < 0) continue;  // no order the receipt keeps
    text += "order " + std::to_string(KindCode(o.kind)) + " " + std::to_string(o.record) + " " +
            std::to_string(o.source) + " " + std::to_string(o.value) + " " +
            std::to_string(o.merged ? 1 : 0) + " " + FleetText(o.fleet) + " " +
            std::to_string(o.base.Mission) + " " + std::to_string(o.base.XDest) + " " +
            std::to_string(o.base.YDest) + "\r\n";
    text += "words " + OneLine(o.words) + "\r\n";
    text += "answer " + OneLine(o.answer) + "\r\n";
  }
  text += std::string(Ending) + "\r\n";
  SafeFile out(name, "wb");
  errno = 0;
  // A short write skips the commit and returns false.
  bool good = out.ok() && std::fwrite(text.data(), 1, text.size(), out.get()) == text.size();
  return good && out.commit();
}

void ResetOrdersOfYear(int year, const char* name) {
  OrdersOfYear kept;
  // Building the same year again keeps its orders. Another year's file, or one that does not read
  // whole, is removed.
  if (ReadOrdersOfYear(kept, name) && kept.year == year) return;
  std::remove(name);
}
