// The planet database list: one row per planet, and the map size that the rows give.
#include <algorithm>
#include <cstring>

#include "capture.h"
#include "readerfault.h"
#include "sections.h"
#include "zdhinout.h"

namespace {

constexpr int NameWidth = sizeof(PLANETS::Name) - 1;  // a 21st name character is dropped

// Owner in columns 29 to 32: "None", "  ? " or an empire such as " #12".
void ReadOwner(PLANETS& p) {
  if (HasAt(29, "None")) {
    std::strcpy(p.Owner, "None");
    p.OwnerSort = 0;
  } else if (HasAt(29, "  ? ")) {
    std::strcpy(p.Owner, "?");
    p.OwnerSort = 99;
  } else {
    p.OwnerSort = NumberAt(31);
    int n = CopyColumns(p.Owner, 30, 3);
    if (n == 3 && p.Owner[2] == ' ') p.Owner[2] = 0;
  }
}

// "Neve" in columns 73 to 76 becomes "Never"; a year gets a blank behind it.
void ReadYearScout(PLANETS& p) {
  int n = CopyColumns(p.YearScout, 73, 4);
  p.YearScout[n] = p.YearScout[0] == 'N' ? 'r' : ' ';
  p.YearScout[n + 1] = 0;
}

void ReadPlanetRow(PLANETS& p) {
  std::memset(&p, 0, sizeof p);
  p.XCord = NumberAt(0);
  p.YCord = NumberAt(3);

  int n = CopyColumns(p.Name, 7, NameWidth);
  while (n > 0 && p.Name[n - 1] == ' ') p.Name[--n] = 0;

  ReadOwner(p);
  if (std::strcmp(p.Owner, MyOwnerId) == 0) ++NumMyPlanets;

  p.MaxProd = NumberAt(36);
  CopyColumns(p.YearSeen, 41, 5);
  p.Armies = NumberAt(47);
  p.GrBats = NumberAt(52);
  p.CurrProd = NumberAt(59);
  p.StoredPts = std::max<int16_t>(NumberAt(65), 0);
  ReadYearScout(p);

  // The game shows the player's never-scouted home world with placeholder figures.
  if (std::strcmp(p.Owner, MyOwnerId) == 0 && std::strcmp(p.YearScout, "Never") == 0) {
    p.CurrProd = p.MaxProd = 100;
    p.StoredPts = 35;
    p.Armies = 10;
    p.GrBats = 4;
  }
  p.Status = 0;
  p.Starbase = 0;
  p.Available = static_cast<int16_t>(std::min<int>(p.CurrProd - 1, p.StoredPts));
}

}  // namespace

void ReadPlanetList() {
  SkipUntil("Database List");
  for (PLANETS& p : Planets) p.XCord = 0;
  NumMyPlanets = 0;
  NumPlanets = 0;
  int largestX = 0;
  SkipLines(6);
  for (;;) {
    NextLine();
    if (NumberAt(0) != 0) {
      if (NumPlanets >= MaxPlanets) ReaderFails("More planets in file than maximum allowed.");
      ++NumPlanets;
      PLANETS& p = Planets[NumPlanets];
      ReadPlanetRow(p);
      largestX = std::max<int>(largestX, p.XCord);
    } else if (BeginsWith("(Press Retur")) {
      break;
    }
  }
  SetMapSize(largestX);
}

void SetMapSize(int LargestX) {
  int size = 45;
  if (LargestX >= 1 && LargestX <= 18)
    size = 18;
  else if (LargestX >= 19 && LargestX <= 27)
    size = 27;
  else if (LargestX >= 28 && LargestX <= 36)
    size = 36;
  MaxXCord = MaxYCord = static_cast<int16_t>(size);
}
