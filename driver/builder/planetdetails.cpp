// The planet details: per planet a block with the points spent and available and the build list.
#include <cstdio>
#include <cstring>

#include "capture.h"
#include "sections.h"
#include "zdhinout.h"

namespace {

// The planet whose "(x,y)" stands at column 20 of the "Location" line, or nullptr.
PLANETS* BlockPlanet() {
  for (int i = 1; i <= NumPlanets; ++i) {
    char location[32];
    std::snprintf(location, sizeof location, "(%d,%d)", Planets[i].XCord, Planets[i].YCord);
    if (HasAt(20, location)) return &Planets[i];
  }
  return nullptr;
}

void ReadBuildLine(PLANETS* p) {
  for (int k = 0; k < MaxBuilds; ++k) {
    if (HasAt(21, BuildNames[k])) {
      if (p) p->Builds[k] = NumberAt(15);
      return;
    }
  }
}

void ReadBlock() {
  PLANETS* p = BlockPlanet();
  while (!HasAt(41, "Points Spent")) NextLine();
  int spent = NumberAt(63);
  while (!HasAt(41, "Points Available")) NextLine();
  if (p) p->Available = static_cast<int16_t>(NumberAt(63) + spent);
  SkipUntil("Building");
  while (!HasAt(19, "Nothing") && TextLength() >= 20) {
    ReadBuildLine(p);
    NextLine();
  }
}

}  // namespace

void ReadPlanetDetails() {
  SkipUntil("PLANET COMMAND", 13);
  SkipLines(7);
  for (;;) {
    NextLine();
    if (BeginsWith("PLANET COMMAND")) break;
    if (BeginsWith("Location")) ReadBlock();
  }
}
