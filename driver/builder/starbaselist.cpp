// The starbase list: each row fills the slot of its starbase number; "Protect" links a planet.
#include <cstring>

#include "capture.h"
#include "readerfault.h"
#include "sections.h"
#include "zdhinout.h"

namespace {

// The first planet at the starbase's location is protected by it.
void LinkProtectedPlanet(int Number, const STARBASES& s) {
  for (int i = 1; i <= NumPlanets; ++i) {
    if (Planets[i].XCord == s.XCord && Planets[i].YCord == s.YCord) {
      Planets[i].Starbase = static_cast<int16_t>(Number);
      return;
    }
  }
}

void ReadStarbaseRow(int Number) {
  STARBASES& s = Starbases[Number];
  std::memset(&s, 0, sizeof s);
  int index = GetPosition(0, '(');
  s.XCord = NumberAt(index);
  index = GetPosition(index, ',');
  s.YCord = NumberAt(index);
  index = GetPosition(index, '(');
  s.XDest = NumberAt(index);
  index = GetPosition(index, ',');
  s.YDest = NumberAt(index);
  bool protects = HasAt(57, "Protect");
  RemoveLineFeed();
  CopyLine(s.Line, sizeof s.Line);
  s.Mission = 0;
  if (protects) LinkProtectedPlanet(Number, s);
}

}  // namespace

void ReadStarbaseList() {
  SkipUntil("Listing starbases");
  for (int i = 0; i < StarbaseSlots; ++i) Starbases[i].XCord = 0;
  NumStarbases = 0;
  SkipLines(1);
  NextLine();
  RemoveLineFeed();
  CopyLine(StarbaseHeading1, sizeof StarbaseHeading1);
  for (;;) {
    NextLine();
    if (BeginsWith("STARBASE COMMAND")) break;
    int number = NumberAt(0);
    // Rows are numbered from 1; a line that starts with a number below that is no row.
    if (number < 1) continue;
    if (number > MaxStarbases) ReaderFails("More starbases in file than maximum allowed.");
    NumStarbases = static_cast<int16_t>(number);
    ReadStarbaseRow(number);
  }
}
