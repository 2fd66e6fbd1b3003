// Unit kinds, build kinds and mission codes, in the index order of the records.
#include "zdcomm.h"

// The index is a UnitKind. Only entries 0 and 1 differ from UnitList, where full and empty
// transports appear as "AR" and "TT".
const char* const UnitText[MaxUnits] = {"FTT", "ETT", "DD", "CA", "BB", "SC", "ET"};
const char* const UnitList[MaxUnits] = {"AR", "TT", "DD", "CA", "BB", "SC", "ET"};

const char* const BuildHeading[MaxBuilds] = {"AR", "TT", "DD", "CA", "BS", "SC", "ET", "GB", "SB"};
const char* const BuildNames[MaxBuilds] = {"arm",     "troop", "destroyer", "cruiser", "battleship",
                                           "scout",   "ETAC",  "ground bat", "starbase"};
// Indexed by BuildKind, not UnitKind: UnitCost[BuildBS] is 45, and index 0 is an army at 2.
const int UnitCost[MaxBuilds] = {2, 5, 5, 15, 45, 15, 20, 20, 50};

const char* const MissionText[MaxMission] = {
    "No standing orders", "Move to",        "Seek Home",     "Patrol sector",
    "Guard Starbase",     "Guard/Blockade", "Bombard world", "Invade world ",
    "Blitz world in",     "View world in",  "Scout sector",  "Scout system",
    "Colonize",           "Join",           "Rendezvous at", "Salvage at"};

// The number in each entry is its index, so a reordering must change the text too. The blank
// before 8 and 9 lines them up with 10 to 15.
const char* const MissionMenu[MaxMission] = {
    "0 None",          "1 Move Fleet",      "2 Seek Home",      "3 Patrol Sector",
    "4 Guard Starbase", "5 Guard World",    "6 Bombard World",  "7 Invade World",
    " 8 Blitz World",  " 9 View World",     "10 Scout Sector",  "11 Scout System ",
    "12 Colonize",     "13 Join Fleet",     "14 Rendezous",     "15 Salvage Fleet"};

// The endings keep similar prefixes apart: "Guard " is 4 and "Guard/" is 5.
const char* const MissionList[MaxMission] = {
    "No stand", "Move",  "Seek",      "Patrol",    "Guard ",   "Guard/", "Bomb",      "Invade",
    "Blitz",    "View",  "Scout Sec", "Scout Sys", "Colonize", "Join",   "Rendezvou", "SALVAGE"};
