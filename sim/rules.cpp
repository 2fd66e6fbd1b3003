/*
 * Holds the fixed tables of build kinds, ship units and mission codes, and works out from them
 * speeds, travel times, destinations and spending limits. Everything here computes from its
 * arguments and the constant tables; FollowTargets alone changes the state it is given.
 * TravelYears measures to the destination stored in the fleet, so for a fleet that follows another
 * fleet or a starbase, FollowTargets has to run first.
 */
#include "rules.h"

#include <algorithm>
#include <cstdlib>

namespace zdsim {

namespace {
// The build tables run in the same order of kinds, so a new kind needs its entry at the same place
// in each.
const int kCost[NumBuildKinds] = {2, 5, 5, 15, 45, 15, 20, 20, 50};
const char* const kBuildName[NumBuildKinds] = {"armies", "troop transports", "destroyers", "cruisers",
                                               "battleships", "scouts", "ETACs", "ground batteries",
                                               "starbases"};
const int kMenuNumber[NumBuildKinds] = {9, 5, 1, 2, 3, 4, 6, 10, 7};
const char* const kUnitCode[NumUnitKinds] = {"AR", "TT", "DD", "CA", "BB", "SC", "ET"};
const char* const kUnitQuestion[NumUnitKinds] = {"full troop transports", "empty troop transports",
                                                 "destroyers", "cruisers", "battleships", "scouts",
                                                 "ETACs"};
// Indexed by mission code 0 to 15, the codes compared as bare numbers further down.
const char* const kMission[] = {"No standing orders", "Move to", "Seek Home", "Patrol sector",
                                "Guard Starbase", "Guard/Blockade world", "Bombard world",
                                "Invade world", "Blitz world", "View world", "Scout Sector",
                                "Scout System", "Colonize world", "Join", "Rendezvous at",
                                "SALVAGE at"};
}  // namespace

// The index is not checked here or in the other plain lookups; the caller passes a valid kind.
int BuildCost(int kind) { return kCost[kind]; }
const char* BuildName(int kind) { return kBuildName[kind]; }
int BuildMenuNumber(int kind) { return kMenuNumber[kind]; }
// Inverse of BuildMenuNumber: 2 gives the cruisers' index 3, while 8, which no kind uses, gives
// -1.
int BuildKindOfMenuNumber(int number) {
  for (int k = 0; k < NumBuildKinds; ++k)
    if (kMenuNumber[k] == number) return k;
  return -1;
}
const char* UnitCode(int unit) { return kUnitCode[unit]; }
const char* UnitQuestionName(int unit) { return kUnitQuestion[unit]; }

int MaxSpeed(const Fleet& f) {
  int ships = 0;
  for (int u = 0; u < NumUnitKinds; ++u) ships += f.units[u];
  if (ships == 0) return 1;
  // Tested from the slowest kind up, so the slowest ship present sets the pace of the whole fleet.
  if (f.units[Etac] > 0) return 3;
  if (f.units[Battleship] > 0) return 4;
  if (f.units[FullTT] + f.units[EmptyTT] + f.units[Cruiser] > 0) return 5;
  return 6;  // destroyers and scouts
}

bool HasCombatShips(const Fleet& f) {
  return f.units[Destroyer] + f.units[Cruiser] + f.units[Battleship] > 0;
}

int Distance(int x1, int y1, int x2, int y2) { return std::abs(x1 - x2) + std::abs(y1 - y2); }

int TravelYears(const Fleet& f) {
  if (f.mission == 0 || f.mission == 2) return 0;
  // Bombard, invade, blitz, colonize and the like end with a year at the planet.
  static const bool atPlanet[16] = {false, false, true,  false, false, true,  true,  true,
                                    true,  false, false, true,  true,  false, false, true};
  int d = Distance(f.x, f.y, f.dx, f.dy) + (f.solar ? 1 : 0) +
          (f.mission > 0 && f.mission < 16 && atPlanet[f.mission] ? 1 : 0);
  int v = std::max(1, f.speed);
  // Rounds up to whole years: distance 7 with an invasion (7) makes 8, and at speed 3 that is (8 +
  // 2) / 3 = 3 years.
  return (d + v - 1) / v;
}

void FollowTargets(State& s) {
  // Each pass settles one more link of a chain; a loop of joins settles on what it holds.
  for (std::size_t pass = 0; pass <= s.fleets.size(); ++pass) {
    bool changed = false;
    for (auto& [n, f] : s.fleets) {
      int x = f.dx, y = f.dy;
      if (f.mission == 4) {
        auto b = s.starbases.find(f.join);
        // A target that is gone leaves the fleet its last destination.
        if (b == s.starbases.end()) continue;
        x = b->second.dx;
        y = b->second.dy;
      } else if (f.mission == 13) {
        const Fleet* t = s.FindFleet(f.join);
        if (!t || t == &f) continue;
        // A target without orders stays put, so its position counts, not its destination.
        x = t->mission == 0 ? t->x : t->dx;
        y = t->mission == 0 ? t->y : t->dy;
      } else {
        continue;
      }
      if (x != f.dx || y != f.dy) {
        f.dx = x;
        f.dy = y;
        changed = true;
      }
    }
    if (!changed) return;
  }
}

int SpentPoints(const Planet& p) {
  int sum = 0;
  for (int k = 0; k < NumBuildKinds; ++k) sum += p.builds[k] * kCost[k];
  return sum;
}

bool ProtectedByStarbase(const State& s, const Planet& p) {
  // Only a starbase at rest counts: one with a destination elsewhere gives no protection.
  for (const auto& [n, b] : s.starbases)
    if (b.x == p.x && b.y == p.y && b.dx == b.x && b.dy == b.y) return true;
  return false;
}

int SpendLimit(const State& s, const Planet& p) {
  // With production 20 and 50 points stored, the limit is 19 unprotected and 50 protected (the cap
  // of 100 exceeds the store). Production 0 gives a cap of -1, which the next line lifts to 0.
  int cap = ProtectedByStarbase(s, p) ? 5 * p.prod : p.prod - 1;
  return std::max(0, std::min(p.stored, cap));
}

const char* MissionName(int mission) {
  return mission >= 0 && mission <= 15 ? kMission[mission] : "No standing orders";
}

// Missions 4 and 13 get their destination from FollowTargets instead.
bool MissionNeedsSector(int m) { return m != 0 && m != 2 && m != 4 && m != 13; }
int MaxMissionCode() { return 15; }

}  // namespace zdsim
