// The planet details: per planet a block with the points spent and available and the build list.
#include <charconv>
#include <cstring>

#include "capture.h"
#include "sections.h"
#include "zdhinout.h"

namespace {

// Each planet's location as the details show it, "(x,y)", formatted once for all blocks.
struct Location {
  char text[16];
  std::size_t length;
};
Location Locations[MaxPlanets + 1];

void FormatLocations() {
  for (int i = 1; i <= NumPlanets; ++i) {
    char* p = Locations[i].text;
    char* end = p + sizeof Locations[i].text;
    *p++ = '(';
    p = std::to_chars(p, end, Planets[i].XCord).ptr;
    *p++ = ',';
    p = std::to_chars(p, end, Planets[i].YCord).ptr;
    *p++ = ')';
    Locations[i].length = static_cast<std::size_t>(p - Locations[i].text);
  }
}

// The planet whose "(x,y)" stands at column 20 of the "Location" line, or nullptr.
PLANETS* BlockPlanet() {
  int length = LineLength();
  if (length <= 20) return nullptr;
  const char* at = Line + 20;
  std::size_t room = static_cast<std::size_t>(length - 20);
  for (int i = 1; i <= NumPlanets; ++i) {
    const Location& l = Locations[i];
    if (l.length <= room && std::memcmp(at, l.text, l.length) == 0) return &Planets[i];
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
  FormatLocations();
  for (;;) {
    NextLine();
    if (BeginsWith("PLANET COMMAND")) break;
    if (BeginsWith("Location")) ReadBlock();
  }
}
