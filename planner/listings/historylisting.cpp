/*
 * Turns the kept years into text lines for the History listing, each figure followed by its change
 * since the year before. FillHistoryList puts the problem lines first, walks the years in the
 * chosen order and collects the lines that HistoryYearLines builds, then hands them all to
 * ListStoredLines. The headings are built from the same column width as the figures.
 */
#include "historylisting.h"

#include <cstdio>

#include "storedlines.h"

namespace {

// The year and the owner take 11 columns, every figure 11 more: the value in 5, a blank, its
// change in 5.
constexpr int FigureWidth = 11;
// The order must match the values array in HistoryYearLines, as names and figures are paired by
// position alone.
const char* const FigureNames[] = {"Planets", "Prod",  "MaxProd", "Stored", "Armies", "Batteries",
                                   "Fleets",  "Ships", "TT",      "Starbases", "Tax"};

std::string Heading(bool rule) {
  std::string h = rule ? "---- ------" : "Year Owner ";
  for (const char* name : FigureNames) {
    std::string field = rule ? std::string(FigureWidth - 1, '-') : name;
    field.resize(FigureWidth, ' ');
    h += field;
  }
  while (h.back() == ' ') h.pop_back();
  return h;
}

// These strings must stand above the two exported pointers: statics in one source file are
// initialised from top to bottom, and the pointers refer into them.
const std::string Heading1Text = Heading(false);
const std::string Heading2Text = Heading(true);

}  // namespace

const char* const HistoryHeading1 = Heading1Text.c_str();
const char* const HistoryHeading2 = Heading2Text.c_str();

namespace {

// A value of 120 after 100 gives "  120 +20  ", 11 columns. An unchanged value shows +0, while a
// null before leaves the change blank, so "no change" and "nothing to compare" stay distinct.
void Figure(std::string& line, long value, const long* before) {
  char change[16] = "";
  if (before) std::snprintf(change, sizeof change, "%+ld", value - *before);
  char field[40];
  std::snprintf(field, sizeof field, "%5ld %-5s", value, change);
  line += field;
}

const OwnerFigures* Find(const KeptYear* year, const std::string& owner) {
  if (!year) return nullptr;
  for (const OwnerFigures& o : year->Others)
    if (o.Owner == owner) return &o;
  return nullptr;
}

}  // namespace

std::vector<std::string> HistoryYearLines(const KeptYear& year, const KeptYear* before) {
  std::vector<std::string> lines;
  char start[32];
  std::snprintf(start, sizeof start, "%-4d %-6s", year.Year, year.OwnerId.c_str());
  std::string line = start;
  const EmpireFigures& f = year.Own;
  const EmpireFigures* b = before ? &before->Own : nullptr;
  const long values[] = {f.Planets, f.CurrProd, f.MaxProd, f.StoredPts, f.Armies, f.GrBats,
                         f.Fleets, f.Warships(), f.TroopTransports(), f.Starbases, f.TaxRate};
  // Stays zero without an earlier year, but is not shown then, because Figure gets a null pointer.
  long previous[std::size(values)] = {};
  if (b) {
    const long p[] = {b->Planets, b->CurrProd, b->MaxProd, b->StoredPts, b->Armies, b->GrBats,
                      b->Fleets, b->Warships(), b->TroopTransports(), b->Starbases, b->TaxRate};
    std::copy(std::begin(p), std::end(p), previous);
  }
  for (std::size_t i = 0; i < std::size(values); ++i)
    Figure(line, values[i], b ? &previous[i] : nullptr);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  lines.push_back(line);

  for (const OwnerFigures& o : year.Others) {
    std::snprintf(start, sizeof start, "%-4s %-6s", "", o.Owner.c_str());
    line = start;
    // Owners are matched by name, not position, since the two years may list different ones. One
    // missing from the earlier year gets no changes.
    const OwnerFigures* ob = Find(before, o.Owner);
    const long planets = ob ? ob->Planets : 0, prod = ob ? ob->CurrProd : 0,
               maxProd = ob ? ob->MaxProd : 0;
    // These three figures fall under the first three headings; the sighting text follows in place
    // of the others.
    Figure(line, o.Planets, ob ? &planets : nullptr);
    Figure(line, o.CurrProd, ob ? &prod : nullptr);
    Figure(line, o.MaxProd, ob ? &maxProd : nullptr);
    char seen[32];
    if (o.LastSeen)
      std::snprintf(seen, sizeof seen, " seen %d", o.LastSeen);
    else
      std::snprintf(seen, sizeof seen, " never seen");
    line += seen;
    lines.push_back(line);
  }
  return lines;
}

void FillHistoryList(const TurnHistory& history, const HISTORYDATA& data, DISPLAYPARMS& list) {
  list.Heading1 = HistoryHeading1;
  list.Heading2 = HistoryHeading2;
  // Works on a copy, so the history itself keeps its problem list unchanged.
  std::vector<std::string> lines = history.Problems;
  if (history.Years.empty())
    lines.push_back("No turns kept yet: every input phase keeps its turn in history/.");
  const std::size_t n = history.Years.size();
  for (std::size_t k = 0; k < n; ++k) {
    // Years are stored oldest first. With three years and newest first, k = 0 gives i = 2,
    // compared with year 1: the change refers to the earlier year whatever the display order.
    const std::size_t i = data.SortOrder == 1 ? k : n - 1 - k;
    const KeptYear* before = i > 0 ? &history.Years[i - 1] : nullptr;
    for (std::string& line : HistoryYearLines(history.Years[i], before))
      lines.push_back(std::move(line));
  }
  ListStoredLines(list, std::move(lines),
                  std::string(data.SortOrder == 1 ? "Later" : "Earlier") +
                      " years are not listed: more lines than a listing holds.");
}
