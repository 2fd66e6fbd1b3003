// The global arrays and values both programs work on. Static storage: zero at start.
#include <cstring>

#include "zdcomm.h"

// Records count from 1, hence the extra slot; loading and saving start at &Planets[1].
PLANETS Planets[MaxPlanets + 1];
static FLEETS FleetTable[FleetSlots];
static STARBASES StarbaseTable[StarbaseSlots];
FLEETS* Fleets = FleetTable;
STARBASES* Starbases = StarbaseTable;
STATUSLINES StatusLines[MaxStatusLines + 1];
EMPIRELINES EmpireLines[MaxEmpireLines + 1];

int16_t NumPlanets, NumFleets, NumStarbases, NumStatusLines, NumEmpireLines;
int16_t NumReptLines, NumMyPlanets, MaxXCord, MaxYCord;
// Three characters and the ending zero, the same size as BaseHeader::OwnerId, since the two are
// copied whole.
char MyOwnerId[4];

int16_t Version, Port;
uint16_t Baud;
int16_t Year, Spare, CurrYear;

int16_t TaxRate, NewRate, EnterCmdsOn;
// Each is 80 characters and a zero, and all 81 bytes go into the database, so the size is part of
// its format.
char StarbaseHeading1[81], EmpireLineHeading1[81], EmpireLineHeading2[81];
int32_t Fleet1Position;

// Fleets and starbases are cleared through their arrays, because sizeof Fleets would give only the
// size of a pointer. The two pointers themselves are left as they are.
void ClearTables() {
  std::memset(Planets, 0, sizeof Planets);
  std::memset(FleetTable, 0, sizeof FleetTable);
  std::memset(StarbaseTable, 0, sizeof StarbaseTable);
  std::memset(StatusLines, 0, sizeof StatusLines);
  std::memset(EmpireLines, 0, sizeof EmpireLines);
  NumPlanets = NumFleets = NumStarbases = NumStatusLines = NumEmpireLines = 0;
  NumReptLines = NumMyPlanets = MaxXCord = MaxYCord = 0;
  std::memset(MyOwnerId, 0, sizeof MyOwnerId);
  Version = Port = 0;
  Baud = 0;
  Year = Spare = CurrYear = 0;
  TaxRate = NewRate = EnterCmdsOn = 0;
  std::memset(StarbaseHeading1, 0, sizeof StarbaseHeading1);
  std::memset(EmpireLineHeading1, 0, sizeof EmpireLineHeading1);
  std::memset(EmpireLineHeading2, 0, sizeof EmpireLineHeading2);
  Fleet1Position = 0;
}
