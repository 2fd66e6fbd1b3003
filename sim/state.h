// The game as the simulated BBS keeps it: one player's empire and what it knows.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zdsim {

// Unit kinds of a fleet, in the game's own order.
enum Unit { FullTT = 0, EmptyTT, Destroyer, Cruiser, Battleship, Scout, Etac, NumUnitKinds };
// Build kinds of a planet's queue.
enum Build { BArmy = 0, BTroop, BDestroyer, BCruiser, BBattleship, BScout, BEtac, BBattery, BStarbase,
             NumBuildKinds };

constexpr int OwnerNone = 0;
constexpr int OwnerUnknown = -1;

struct Planet {
  int x = 0, y = 0;
  std::string name;
  int owner = OwnerNone;   // empire number, OwnerNone or OwnerUnknown
  int maxprod = 0, prod = 0, stored = 0, armies = 0, batteries = 0;
  int seen = 0;            // year last seen
  int scouted = 0;         // year last scouted, 0 for never
  std::array<int, NumBuildKinds> builds{};
};

struct Fleet {
  int num = 0;
  int x = 0, y = 0;
  bool solar = false;
  int speed = 1, roe = 5;
  int mission = 0, dx = 0, dy = 0, join = 0;
  std::array<int, NumUnitKinds> units{};
};

struct Starbase {
  int num = 0;
  int x = 0, y = 0, dx = 0, dy = 0;
  int age = 0, fighters = 0, shields = 0, points = 0;
};

struct Empire {
  int id = 0;
  std::string name, ruler;
  int worlds = 0, prod = 0;
  std::string relation;
};

struct Message {
  int from = 0;
  int year = 0;
  std::string text;
};

struct SentMessage {
  int to = 0;
  int year = 0;
  std::string text;
};

struct State {
  uint64_t seed = 0;
  int year = 3000;
  int size = 27;
  int player = 1;
  int taxrate = 15;
  int home = 1;                      // planet index (from 1) of the home world
  int orders = 0;                    // orders taken so far, over all sessions
  std::vector<Empire> empires;       // numbered 1..n in order
  std::vector<Planet> planets;       // in the game's list order
  std::map<int, Fleet> fleets;       // the player's fleets by number
  std::map<int, Starbase> starbases; // the player's starbases by number
  std::vector<std::string> reports;  // undeleted reports
  std::vector<Message> messages;     // undeleted messages
  std::vector<SentMessage> sent;     // messages the player sent
  std::vector<std::string> log;      // orders taken, one line each, oldest first

  const Empire* EmpireById(int id) const;
  std::string OwnerId() const { return "#" + std::to_string(player); }
  int NextFleetNumber() const;
  int NextStarbaseNumber() const;
  Planet* PlanetAt(int x, int y);
  const Planet* PlanetAt(int x, int y) const;
  Fleet* FindFleet(int num);
};

// The state file is the dump: one record per line, "kind key=value ...".
std::string DumpState(const State& s);
// Parses a state file; throws std::runtime_error with a message on bad input.
State ParseState(const std::string& text);
State LoadState(const std::string& path);
// Writes to a temporary file in the same directory and renames it over the old one.
void SaveState(const State& s, const std::string& path);

}  // namespace zdsim
