// The fleet list: three lines per fleet (position, speed and ROE; units; mission and arrival).
#include <cstring>

#include "capture.h"
#include "readerfault.h"
#include "sections.h"
#include "zdhinout.h"

namespace {

void ReadPositionLine(FLEETS& f) {
  int index = GetPosition(0, ';');
  f.Solar = HasAt(index + 2, "Solar") ? 1 : 0;
  index = GetPosition(index, '(');
  f.XCord = NumberAt(index);
  index = GetPosition(index, ',');
  f.YCord = NumberAt(index);
  index = GetPosition(index, ':');
  f.Speed = NumberAt(index);
  index = GetPosition(index, ':');
  index = GetPosition(index, ':');
  f.ROE = NumberAt(index);
}

// Entries such as "DD:5" from three columns right of the first colon, two blanks apart; two
// blanks or the end of the line end the list.
void ReadUnitsLine(FLEETS& f) {
  for (int k = 0; k < MaxUnits; ++k) f.Units[k] = 0;
  int index = GetPosition(0, ':') + 2;
  const int end = TextLength();
  while (index + 1 < end && !(Line[index] == ' ' && Line[index + 1] == ' ')) {
    for (int k = 0; k < MaxUnits; ++k) {
      if (Line[index] == UnitList[k][0] && Line[index + 1] == UnitList[k][1]) {
        f.Units[k] = NumberAt(index + 3);
        break;
      }
    }
    index = GetPosition(index, ' ') + 1;
  }
  // The game counts every transport under "TT"; the ones with armies aboard are listed apart.
  f.Units[EmptyTT] = static_cast<int16_t>(f.Units[EmptyTT] - f.Units[FullTT]);
}

void ReadMissionLine(FLEETS& f) {
  f.Mission = 0;
  for (int m = 0; m < MaxMission; ++m) {
    if (HasAt(3, MissionList[m])) {
      f.Mission = static_cast<int16_t>(m);
      break;
    }
  }
  int index = 3;
  if (f.Mission != 0) {
    if (f.Mission == 4) f.JoinTo = NumberAt(18);
    if (f.Mission == 13) f.JoinTo = NumberAt(7);
    index = GetPosition(3, '(');
    f.XDest = NumberAt(index);
    index = GetPosition(index, ',');
    f.YDest = NumberAt(index);
  } else {
    f.XDest = f.XCord;
    f.YDest = f.YCord;
  }
  index = GetPosition(index, ':');
  f.ETA = NumberAt(index);
}

void ReadFleetEntry(int Number) {
  FLEETS& f = Fleets[Number];
  std::memset(&f, 0, sizeof f);
  f.ZDFleet = static_cast<int16_t>(Number);
  ReadPositionLine(f);
  NextLine();
  ReadUnitsLine(f);
  NextLine();
  ReadMissionLine(f);
  f.LoadTT = f.UnloadTT = f.Status = f.Created = 0;
}

}  // namespace

void ReadFleetList() {
  SkipUntil("Listing fleets");
  for (int i = 0; i <= MaxFleets; ++i) {
    Fleets[i].Mission = 0;
    Fleets[i].XCord = 0;
    Fleets[i].ZDFleet = 0;
  }
  NumFleets = 0;
  SkipLines(4);
  for (;;) {
    NextLine();
    if (BeginsWith("FLEET COMMAND")) break;
    int number = NumberAt(0);
    // Fleets are numbered from 1; a line that starts with a number below that is no entry.
    if (number < 1) continue;
    if (number > MaxFleets) ReaderFails("More fleets in file than maximum allowed.");
    if (number > NumFleets) NumFleets = static_cast<int16_t>(number);
    ReadFleetEntry(number);
  }
}
