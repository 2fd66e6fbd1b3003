// The game's rules: costs, speeds, spending limits, mission names, travel.
#pragma once
#include <string>
#include "state.h"

namespace zdsim {

int BuildCost(int kind);                   // production points of one unit
const char* BuildName(int kind);           // "armies", "troop transports", ...
int BuildMenuNumber(int kind);             // number of the kind in the build menu
int BuildKindOfMenuNumber(int number);     // -1 when the menu has no such number
const char* UnitCode(int unit);            // two-letter code of the fleet listing
const char* UnitQuestionName(int unit);    // "battleships", ... as the detach asks

// The slowest kind of unit sets it: 6 with destroyers and scouts only, 5 with any troop
// transport or cruiser, 4 with any battleship, 3 with any ETAC; 1 for an empty fleet.
int MaxSpeed(const Fleet& f);
bool HasCombatShips(const Fleet& f);
int Distance(int x1, int y1, int x2, int y2);
// Years to the destination at the fleet's speed: the distance, one more to leave a solar
// system, one more for a mission that ends at a planet; none for no mission or seek home.
int TravelYears(const Fleet& f);
// A guard heads for its starbase's destination, a join for the fleet it joins (that fleet's
// destination, or its place while it has no orders), through a chain of joins to its end.
// Called after every order that changes a destination, so that which order came first does
// not matter.
void FollowTargets(State& s);

int SpentPoints(const Planet& p);
bool ProtectedByStarbase(const State& s, const Planet& p);
int SpendLimit(const State& s, const Planet& p);   // points the planet may spend this year

const char* MissionName(int mission);      // the listing's words, e.g. "Move to"
bool MissionNeedsSector(int mission);
int MaxMissionCode();

}  // namespace zdsim
