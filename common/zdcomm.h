// The shared game data store: records, limits, code tables, and the four file operations
// on CONFIG.ZDH and DATABASE.ZDH. Compiled into both programs.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

static_assert(std::endian::native == std::endian::little,
              "records are stored byte for byte and must be little-endian");

// ---- limits -------------------------------------------------------------------------------
constexpr int MaxPlanets = 125;
constexpr int MaxFleets = 500;
constexpr int MaxStarbases = 200;
constexpr int MaxStatusLines = 25;
constexpr int MaxEmpireLines = 30;
constexpr int MaxReptLines = 2000;
constexpr int MaxDisplayLines = 2000;
constexpr int MaxReptLineLength = 80;
constexpr int MaxUnits = 7;
constexpr int MaxBuilds = 9;
constexpr int MaxMission = 16;

// FLEETS.Status bits
constexpr int RevisedMission = 1;
constexpr int RevisedROE = 2;
constexpr int RevisedSpeed = 4;

// Room in the fleet table: index 0 (listing totals) to MaxFleets + 1 (a detach in the making).
constexpr int FleetSlots = MaxFleets + 2;
constexpr int StarbaseSlots = MaxStarbases + 1;

// Unit kinds, the index order of FLEETS.Units.
enum UnitKind { FullTT = 0, EmptyTT = 1, Destroyer = 2, Cruiser = 3, Battleship = 4, Scout = 5, Etac = 6 };
// Build kinds, the index order of PLANETS.Builds.
enum BuildKind {
  BuildArmy = 0, BuildTT = 1, BuildDD = 2, BuildCA = 3, BuildBS = 4,
  BuildSC = 5, BuildET = 6, BuildGB = 7, BuildSB = 8
};

// ---- records ------------------------------------------------------------------------------
#pragma pack(push, 1)
struct PLANETS {
  char Name[21];
  char Owner[5];
  char YearSeen[6];
  char YearScout[6];
  int16_t XCord;
  int16_t YCord;
  int16_t OwnerSort;
  int16_t Status;
  int16_t CurrProd;
  int16_t MaxProd;
  int16_t StoredPts;
  int16_t Available;
  int16_t Armies;
  int16_t GrBats;
  int16_t Starbase;
  int16_t Builds[MaxBuilds];
};

struct FLEETS {
  int16_t XCord;
  int16_t YCord;
  int16_t Solar;
  int16_t Speed;
  int16_t ROE;
  int16_t Status;
  int16_t Mission;
  int16_t ETA;
  int16_t Created;
  int16_t ZDFleet;
  int16_t JoinTo;
  int16_t XDest;
  int16_t YDest;
  int16_t LoadTT;
  int16_t UnloadTT;
  int16_t Units[MaxUnits];
};

struct STARBASES {
  int16_t XCord;
  int16_t YCord;
  int16_t Mission;
  int16_t XDest;
  int16_t YDest;
  char Line[81];
};

struct STATUSLINES {
  char Line[81];
};

struct EMPIRELINES {
  char Line[81];
};
#pragma pack(pop)

static_assert(sizeof(PLANETS) == 78);
static_assert(offsetof(PLANETS, Owner) == 21 && offsetof(PLANETS, YearSeen) == 26);
static_assert(offsetof(PLANETS, YearScout) == 32 && offsetof(PLANETS, XCord) == 38);
static_assert(offsetof(PLANETS, OwnerSort) == 42 && offsetof(PLANETS, Status) == 44);
static_assert(offsetof(PLANETS, CurrProd) == 46 && offsetof(PLANETS, StoredPts) == 50);
static_assert(offsetof(PLANETS, Available) == 52 && offsetof(PLANETS, Armies) == 54);
static_assert(offsetof(PLANETS, GrBats) == 56 && offsetof(PLANETS, Starbase) == 58);
static_assert(offsetof(PLANETS, Builds) == 60);
static_assert(sizeof(FLEETS) == 44);
static_assert(offsetof(FLEETS, Speed) == 6 && offsetof(FLEETS, Status) == 10);
static_assert(offsetof(FLEETS, Mission) == 12 && offsetof(FLEETS, Created) == 16);
static_assert(offsetof(FLEETS, ZDFleet) == 18 && offsetof(FLEETS, JoinTo) == 20);
static_assert(offsetof(FLEETS, XDest) == 22 && offsetof(FLEETS, LoadTT) == 26);
static_assert(offsetof(FLEETS, UnloadTT) == 28 && offsetof(FLEETS, Units) == 30);
static_assert(sizeof(STARBASES) == 91);
static_assert(offsetof(STARBASES, Mission) == 4 && offsetof(STARBASES, XDest) == 6);
static_assert(offsetof(STARBASES, Line) == 10);
static_assert(sizeof(STATUSLINES) == 81 && sizeof(EMPIRELINES) == 81);

// ---- code tables --------------------------------------------------------------------------
extern const char* const UnitText[MaxUnits];   // planner columns: "FTT", "ETT", ...
extern const char* const UnitList[MaxUnits];   // codes in the game's fleet listing: "AR", "TT", ...
extern const char* const BuildHeading[MaxBuilds];  // planner columns: "AR", "TT", ... "SB"
extern const char* const BuildNames[MaxBuilds];    // the game's build names, matched as prefixes
extern const int UnitCost[MaxBuilds];              // production points per unit built
extern const char* const MissionText[MaxMission];
extern const char* const MissionMenu[MaxMission];
extern const char* const MissionList[MaxMission];  // prefixes in the game's fleet listing

// ---- global data --------------------------------------------------------------------------
extern PLANETS Planets[MaxPlanets + 1];
extern FLEETS* Fleets;          // FleetSlots records
extern STARBASES* Starbases;    // StarbaseSlots records
extern STATUSLINES StatusLines[MaxStatusLines + 1];
extern EMPIRELINES EmpireLines[MaxEmpireLines + 1];

extern int16_t NumPlanets, NumFleets, NumStarbases, NumStatusLines, NumEmpireLines;
extern int16_t NumReptLines, NumMyPlanets, MaxXCord, MaxYCord;
extern char MyOwnerId[4];

// configuration (CONFIG.ZDH)
extern int16_t Version, Port;
extern uint16_t Baud;
extern int16_t Year, Spare, CurrYear;

// database values
extern int16_t TaxRate, NewRate, EnterCmdsOn;
extern char StarbaseHeading1[81], EmpireLineHeading1[81], EmpireLineHeading2[81];
extern int32_t Fleet1Position;   // byte offset of fleet record 1 in DATABASE.ZDH

// Zero every table, counter and value (the state at program start).
void ClearTables();

// ---- file operations ----------------------------------------------------------------------
void LoadCFGData();
void SaveCFGData();
void LoadBase();
void SaveBase();
// SaveBase without the fatal end: nullptr when the file was written, else the message that
// SaveBase ends the program with (the old file is then as it was).
const char* TrySaveBase();
// The bytes SaveBase and SaveCFGData write, for a save that writes them itself.
std::string BaseBytes();
std::string CFGDataText();

// Supplied by each program: reports a fatal condition and ends the program.
[[noreturn]] void ErrorExit(const char* Text);
