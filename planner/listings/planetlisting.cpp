/*
 * Selects planets by owner, sorts them and formats each as one fixed-width line under two
 * headings. The list holds planet numbers, not copies, so sorting and printing both go back to the
 * global Planets table. Record 0 of that table is no planet: FillPlanetList puts the column sums
 * there and appends item 0 as the last line. PrintPlanet then formats an item by its number alone,
 * so the totals must be stored before the line is drawn.
 */
#include "planetlisting.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "numbers.h"

const char PlanetHeading1[] =
    "Current  Planet             X,Y   Year  Year   Star   On Planet  Production  - - -  Points  "
    "- - -  * * * * * Current Builds * * * * *";
const char PlanetHeading2[] =
    " Owner    Name             Coord  Seen  Scout  base   ARs   GBs  Curr   Max  Stored  Avail "
    "Remain  AR  TT  DD  CA  BS  SC  ET  GB  SB";
// sizeof counts the terminating zero, so both headings must be exactly maxLineLength characters
// long; a column change that alters the length stops the build.
static_assert(sizeof PlanetHeading1 == maxLineLength + 1 && sizeof PlanetHeading2 == maxLineLength + 1);

// Indexed by SortOrder. It holds no comparison until one is assigned, so the table must be set up
// before FillPlanetList runs.
CompareFunction PlanetSortFcns[5];

namespace {

// The sort callbacks receive pointers to entries of ItemList, which are planet numbers, so one
// more lookup leads to the record.
const PLANETS& P(const void* item) { return Planets[*static_cast<const int*>(item)]; }

}  // namespace

int CompareNoCase(const std::string& a, const std::string& b) {
  for (std::size_t i = 0;; ++i) {
    // A string that has ended counts as 0, so a prefix sorts first: "ab" against "abc" gives 0 -
    // 99, a negative result. The cast is needed because tolower is undefined for negative char
    // values.
    const int ca = i < a.size() ? std::tolower(static_cast<unsigned char>(a[i])) : 0;
    const int cb = i < b.size() ? std::tolower(static_cast<unsigned char>(b[i])) : 0;
    if (ca != cb || ca == 0) return ca - cb;
  }
}

int PlanetAt(int x, int y) {
  // The scan starts at 1 because record 0 holds the totals, which also frees 0 to mean that no
  // planet was found.
  for (int p = 1; p <= NumPlanets; ++p)
    if (Planets[p].XCord == x && Planets[p].YCord == y) return p;
  return 0;
}

int PlanetNameSort(const void* a, const void* b) {
  const PLANETS& p1 = P(a);
  const PLANETS& p2 = P(b);
  if (p1.OwnerSort < p2.OwnerSort) return -1;
  if (p1.OwnerSort > p2.OwnerSort) return 1;
  return CompareNoCase(FieldText(p1.Name), FieldText(p2.Name));
}

int PlanetLocationSort(const void* a, const void* b) {
  const PLANETS& p1 = P(a);
  const PLANETS& p2 = P(b);
  if (p1.XCord != p2.XCord) return p1.XCord < p2.XCord ? -1 : 1;
  return p1.YCord < p2.YCord ? -1 : 1;
}

int CurrProdSort(const void* a, const void* b) { return P(a).CurrProd > P(b).CurrProd ? -1 : 1; }
int MaxProdSort(const void* a, const void* b) { return P(a).MaxProd > P(b).MaxProd ? -1 : 1; }
int AvailableSort(const void* a, const void* b) { return P(a).Available > P(b).Available ? -1 : 1; }

void FillPlanetList(const PLANETSDATA& data, DISPLAYPARMS& list) {
  list.Heading1 = PlanetHeading1;
  list.Heading2 = PlanetHeading2;
  list.PrintFcn = PrintPlanet;
  list.NumItems = 0;
  list.ItemList[0] = -1;
  const std::string owner = FieldText(data.Owner);
  const std::string mine = FieldText(MyOwnerId);
  for (int p = 1; p <= NumPlanets; ++p) {
    const std::string planetOwner = FieldText(Planets[p].Owner);
    bool selected;
    // A typed owner id overrides the buttons. Without one, 0 takes every planet, 1 the player's
    // own, and 2 none, which leaves just the totals line.
    if (!owner.empty())
      selected = planetOwner == owner;
    else
      selected = data.Planets == 0 || (data.Planets == 1 && planetOwner == mine);
    if (selected) list.Append(p);
  }
  // A sort number outside 0 to 4 falls back to 4, the available points.
  const int order = data.SortOrder >= 0 && data.SortOrder < 5 ? data.SortOrder : 4;
  SortItems(list.ItemList, list.NumItems, PlanetSortFcns[order]);

  // Each call overwrites record 0, so it holds the sums of the most recent fill. The sums start
  // from zero in locals and do not build on the previous totals.
  PLANETS& totals = Planets[0];
  int armies = 0, bats = 0, curr = 0, max = 0, stored = 0, avail = 0;
  int builds[MaxBuilds] = {};
  for (int i = 0; i < list.NumItems; ++i) {
    const PLANETS& p = Planets[list.ItemList[i]];
    armies += p.Armies;
    bats += p.GrBats;
    curr += p.CurrProd;
    max += p.MaxProd;
    stored += p.StoredPts;
    avail += p.Available;
    for (int b = 0; b < MaxBuilds; ++b) builds[b] += p.Builds[b];
  }
  totals.Armies = static_cast<int16_t>(armies);
  totals.GrBats = static_cast<int16_t>(bats);
  totals.CurrProd = static_cast<int16_t>(curr);
  totals.MaxProd = static_cast<int16_t>(max);
  totals.StoredPts = static_cast<int16_t>(stored);
  totals.Available = static_cast<int16_t>(avail);
  for (int b = 0; b < MaxBuilds; ++b) totals.Builds[b] = static_cast<int16_t>(builds[b]);

  // Makes room for the totals line. In a full list the last planet in sort order gives up its
  // place, though its values are already in the sums.
  if (list.NumItems >= MaxDisplayLines) list.NumItems = MaxDisplayLines - 1;
  list.Append(0);
}

void PrintPlanet(char* Line, int Planet) {
  const PLANETS& p = Planets[Planet];
  std::string builds;
  int spent = 0;
  for (int i = 0; i < MaxBuilds; ++i) {
    char piece[16] = "    ";
    // A zero build stays four blanks, so the columns after it keep their place.
    if (p.Builds[i] != 0) std::snprintf(piece, sizeof piece, "%4d", p.Builds[i]);
    piece[4] = 0;
    builds += piece;
    spent += p.Builds[i] * UnitCost[i];
  }
  // With 100 points available and 3 units at a cost of 10 each, 70 remain. On the totals line the
  // same formula works on the summed builds.
  const int remain = p.Available - spent;
  // A value wider than its column pushes the line to the right; it is cut at 133 characters.
  if (Planet != 0) {
    const char* starbase = "   ";
    // Yes or No appears only for the player's own planets; the column stays blank for others.
    if (FieldText(p.Owner) == FieldText(MyOwnerId)) starbase = p.Starbase ? "Yes" : "No";
    std::snprintf(Line, maxLineLength + 1,
                  "  %-4s %-20s%2d,%-2d  %5s %-5s  %3s   %4d  %4d  %4d  %4d    %4d   %4d   %4d%s",
                  FieldText(p.Owner).c_str(), FieldText(p.Name).c_str(), p.XCord, p.YCord,
                  FieldText(p.YearSeen).c_str(), FieldText(p.YearScout).c_str(), starbase,
                  p.Armies, p.GrBats, p.CurrProd, p.MaxProd, p.StoredPts, p.Available, remain,
                  builds.c_str());
  } else {
    std::snprintf(Line, maxLineLength + 1,
                  "                                           Totals:   %4d  %4d  %4d  %4d    %4d   "
                  "%4d   %4d%s",
                  p.Armies, p.GrBats, p.CurrProd, p.MaxProd, p.StoredPts, p.Available, remain,
                  builds.c_str());
  }
}
