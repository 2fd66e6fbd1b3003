/*
 * Turns orders held in planet, fleet and starbase records into short English phrases. The
 * functions only read their arguments and return new strings, so they can be called in any order.
 * Lists of units and builds go through Count for singular or plural and through AddItem for the
 * commas, with the nouns taken from two tables indexed like the record arrays.
 */
#include "orderwords.h"

#include <cstdio>

namespace {

// Both forms are spelled out because plurals such as "armies" and "batteries" do not come from
// adding an s.
struct Name {
  const char* one;
  const char* many;
};

// Build kinds in the order of PLANETS.Builds.
const Name BuildName[MaxBuilds] = {
    {"army", "armies"},       {"troop transport", "troop transports"},
    {"destroyer", "destroyers"}, {"cruiser", "cruisers"},
    {"battleship", "battleships"}, {"scout", "scouts"},
    {"ETAC", "ETACs"},        {"ground battery", "ground batteries"},
    {"starbase", "starbases"}};

// Unit kinds in the order of FLEETS.Units.
const Name UnitName[MaxUnits] = {
    {"full troop transport", "full troop transports"},
    {"empty troop transport", "empty troop transports"},
    {"destroyer", "destroyers"}, {"cruiser", "cruisers"}, {"battleship", "battleships"},
    {"scout", "scouts"},         {"ETAC", "ETACs"}};

std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// The separator goes in front of every item but the first, so a list never starts or ends with a
// comma.
void AddItem(std::string& list, const std::string& item) {
  if (!list.empty()) list += ", ";
  list += item;
}

}  // namespace

// Exactly 1 takes the singular; 0 takes the plural, as in "0 armies".
std::string Count(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The precision stops the read at the field's size, so a name that fills the field without a
// closing NUL is still read correctly; the buffer has one byte more for the NUL.
std::string PlanetSubject(const PLANETS& planet) {
  char name[sizeof planet.Name + 1] = {};
  std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof planet.Name), planet.Name);
  return std::string(name) + " at " + At(planet.XCord, planet.YCord);
}

// Kinds with a count of 0 are skipped, and an empty queue gives an empty string, where UnitWords
// gives "no ships".
std::string BuildWords(const PLANETS& planet) {
  std::string list;
  // k indexes the record and the name table alike, so a reordered table would put the wrong noun
  // on a count.
  for (int k = 0; k < MaxBuilds; ++k)
    if (planet.Builds[k] != 0) AddItem(list, Count(planet.Builds[k], BuildName[k].one, BuildName[k].many));
  return list;
}

// The array arrives as a plain pointer: the caller must pass at least MaxUnits elements.
std::string UnitWords(const int16_t units[MaxUnits]) {
  std::string list;
  for (int u = 0; u < MaxUnits; ++u)
    if (units[u] != 0) AddItem(list, Count(units[u], UnitName[u].one, UnitName[u].many));
  return list.empty() ? "no ships" : list;
}

// Missions 4 and 13 name their target by JoinTo, 0 and 2 have none, and the others use the
// destination. merged matters for mission 13 alone.
std::string MissionWords(const FLEETS& f, bool merged) {
  const std::string dest = At(f.XDest, f.YDest);
  switch (f.Mission) {
    case 0: return "no standing orders";
    case 1: return "move to " + dest;
    case 2: return "seek home";
    case 3: return "patrol sector " + dest;
    case 4: return "guard starbase " + std::to_string(f.JoinTo);
    case 5: return "guard or blockade the world at " + dest;
    case 6: return "bombard the world at " + dest;
    case 7: return "invade the world at " + dest;
    case 8: return "blitz the world at " + dest;
    case 9: return "view the world at " + dest;
    case 10: return "scout sector " + dest;
    case 11: return "scout the system at " + dest;
    case 12: return "colonize the world at " + dest;
    case 13:
      return "join fleet " + std::to_string(f.JoinTo) +
             (merged ? " (in the same place: the two merge at once)" : "");
    case 14: return "rendezvous at " + dest;
    case 15: return "salvage at " + dest;
    // A number without a phrase stays visible: 16 with destination 12,9 gives "mission 16 at
    // 12,9".
    default: return "mission " + std::to_string(f.Mission) + " at " + dest;
  }
}

// Any mission other than 1 or 2 gives an empty string.
std::string StarbaseWords(const STARBASES& base) {
  if (base.Mission == 1) return "move to " + At(base.XDest, base.YDest);
  if (base.Mission == 2) return "halt";
  return "";
}

std::string FleetSubject(const FLEETS& fleet) { return "Fleet " + std::to_string(fleet.ZDFleet); }

std::string StarbaseSubject(int number) { return "Starbase " + std::to_string(number); }

std::string ClearBuildsWords() { return "clear the build queue"; }

std::string BuildOrderWords(const PLANETS& planet) { return "build " + BuildWords(planet); }

std::string TaxWords(int newRate, int oldRate) {
  return "Tax rate: " + std::to_string(newRate) + " (now " + std::to_string(oldRate) + ")";
}

std::string LoadWords(int count) { return "load " + Count(count, "troop transport", "troop transports"); }

std::string UnloadWords(int count) {
  return "unload " + Count(count, "troop transport", "troop transports");
}

// made is the record of the new fleet, not of the fleet it leaves.
std::string DetachWords(const FLEETS& made) {
  return "detach " + UnitWords(made.Units) + ", ROE " + std::to_string(made.ROE) + ", as a new fleet";
}

std::string RoeWords(const FLEETS& fleet, bool asked) {
  return asked ? "rules of engagement " + std::to_string(fleet.ROE)
               : "rules of engagement (it lacks the firepower: no value is sent)";
}

std::string SpeedWords(int speed) {
  return "speed " + std::to_string(speed) + " (at most the game's maximum for it)";
}
