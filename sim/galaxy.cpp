/*
 * Builds the complete starting state of a game from a seed and a few options. NewGame checks the
 * options first, then draws empires, sectors, planets, starbases and fleets from one Random, each
 * stage using what the earlier ones made: bases and fleets are placed by way of the player's
 * planets, and some fleets guard the first base. Because all stages share one stream of numbers,
 * adding, removing or moving a draw changes everything drawn after it for the same seed.
 */
#include "galaxy.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "rules.h"

namespace zdsim {

// This is the SplitMix64 generator: a counter moved on by a fixed step, then mixed by shifts and
// multiplications. It relies on unsigned 64-bit arithmetic wrapping around, which the language
// defines.
uint64_t Random::Next() {
  uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

namespace {

const char* const kEmpireNames[] = {"Zorn Collective", "Vellan Hegemony", "Free Worlds", "Tarsk Dominion",
                                    "Ossian League", "Krell Imperium", "Nomad Fleet", "Azure Compact",
                                    "Iron Throne", "Seventh Sun"};
const char* const kRulers[] = {"Lord Xan", "Queen Ilsa", "Admiral Roke", "The Prophet", "Baron Vex",
                               "Doc Hollis", "Kira Stone", "Old Mauler", "Sister Ann", "Captain Jax"};
const char* const kSyllA[] = {"Al", "Bel", "Cor", "Dra", "Eri", "Fen", "Gal", "Hal", "Ix", "Jor",
                              "Kes", "Lum", "Mor", "Nel", "Or", "Pra", "Qua", "Ris", "Sol", "Tor"};
const char* const kSyllB[] = {"ax", "eth", "ion", "ora", "us", "ane", "ix", "ond", "ara", "em"};
const char* const kSuffix[] = {"", "", " Prime", " II", " IV", " Major", ""};

// Draws again while the name is taken. The limit of 100 tries keeps the loop finite, and the
// fallback then builds a name from the number of names in use.
std::string PlanetName(Random& r, std::set<std::string>& used) {
  for (int tries = 0; tries < 100; ++tries) {
    std::string n = std::string(kSyllA[r.Below(20)]) + kSyllB[r.Below(10)] + kSuffix[r.Below(7)];
    if (used.insert(n).second) return n;
  }
  return "Rock " + std::to_string(used.size());
}

void Check(bool ok, const char* what) {
  if (!ok) throw std::invalid_argument(what);
}

}  // namespace

State NewGame(const NewGameOptions& o) {
  Check(o.size == 18 || o.size == 27 || o.size == 36 || o.size == 45, "--size must be 18, 27, 36 or 45");
  Check(o.empires >= 2 && o.empires <= 30, "--empires must be 2 to 30");
  Check(o.planets >= 3 && o.planets <= 125, "--planets must be 3 to 125");
  Check(o.planets <= o.size * o.size, "--planets exceeds the sectors of the galaxy");
  Check(o.fleets >= 0 && o.fleets <= 499, "--fleets must be 0 to 499");  // numbers reach fleets + 1
  Check(o.starbases >= 0 && o.starbases <= 200, "--starbases must be 0 to 200");
  Check(o.year >= 3000 && o.year <= 9999, "--year must be 3000 to 9999");

  Random r(o.seed);
  State s;
  s.seed = o.seed;
  s.year = o.year;
  s.size = o.size;
  s.player = 1 + r.Below(o.empires);
  // Gives 10, 15, 20 or 25.
  s.taxrate = 10 + 5 * r.Below(4);

  for (int i = 1; i <= o.empires; ++i) {
    Empire e;
    e.id = i;
    e.name = std::string(i <= 10 ? "" : "New ") + kEmpireNames[(i - 1) % 10];
    // The seed shifts the list of rulers: with seed 3, empire 1 gets entry 3 and empire 8 wraps
    // round to entry 0.
    e.ruler = kRulers[(i - 1 + int(o.seed % 10)) % 10];
    // The two draws give each of the three relations about a third of the empires. The player's
    // own entry draws nothing.
    e.relation = i == s.player ? "Self" : (r.Below(3) == 0 ? "Hostile" : (r.Below(2) ? "Neutral" : "Allied"));
    s.empires.push_back(e);
  }

  // Sectors: the first planet sits on the galaxy's last column so that its size shows.
  std::set<std::pair<int, int>> taken;
  std::vector<std::pair<int, int>> spots;
  spots.push_back({o.size, r.Between(1, o.size)});
  taken.insert(spots.back());
  // Repeated sectors are drawn again, so no two planets share one. The loop can end because the
  // checks above allow no more planets than sectors.
  while (int(spots.size()) < o.planets) {
    std::pair<int, int> p{r.Between(1, o.size), r.Between(1, o.size)};
    if (taken.insert(p).second) spots.push_back(p);
  }

  std::set<std::string> names;
  // The minimum of 3 keeps the home world at index 1 and the colony at index mine - 1 apart, since
  // index 0 goes to another empire.
  int mine = std::max(3, o.planets / 5);
  for (int i = 0; i < o.planets; ++i) {
    Planet p;
    p.x = spots[i].first;
    p.y = spots[i].second;
    // Role 0 comes up again after the first block. With 20 planets mine is 4, so the player gets
    // indices 1 to 3 and also 4, 8, 12 and 16, seven worlds in all.
    int role = i < mine ? 0 : (i % 4);  // 0 mine, 1 other empire, 2 unowned, 3 unknown owner
    if (i == 0 && mine > 0) role = 1;   // the far planet belongs to someone else
    p.seen = o.year - r.Below(6);
    p.scouted = r.Below(3) == 0 ? 0 : p.seen - r.Below(3);
    if (role == 0) {
      p.owner = s.player;
      p.name = PlanetName(r, names);
      p.maxprod = 20 + 10 * r.Below(8);
      p.prod = std::max(5, p.maxprod - 5 * r.Below(4));
      p.stored = r.Between(0, 60);
      p.armies = r.Between(1, 12);
      p.batteries = r.Below(5);
      p.seen = o.year;
      p.scouted = o.year - 1 - r.Below(5);
    } else if (role == 1) {
      int e;
      // Draws until the owner is not the player, which needs the minimum of two empires checked
      // above.
      do e = 1 + r.Below(o.empires); while (e == s.player);
      p.owner = e;
      p.name = PlanetName(r, names);
      p.maxprod = 10 + 10 * r.Below(9);
      p.prod = p.maxprod;
      p.armies = r.Between(2, 30);
      p.batteries = r.Below(8);
    } else if (role == 2) {
      p.owner = OwnerNone;
      p.name = r.Below(2) ? "Unowned" : PlanetName(r, names);
      p.maxprod = 5 + 5 * r.Below(6);
      p.prod = p.maxprod;
    } else {
      p.owner = OwnerUnknown;
      p.name = "UNKNOWN";
      p.scouted = 0;
    }
    s.planets.push_back(p);
  }
  // The home world comes first among the player's planets: standard start values, never scouted.
  int firstMine = 1;
  Planet& home = s.planets[firstMine];
  home.maxprod = home.prod = 100;
  home.stored = 35;
  home.armies = 10;
  home.batteries = 4;
  home.scouted = 0;
  // Stored counting from 1, as FleetOrders reads it: index 1 becomes 2.
  s.home = firstMine + 1;
  // The newest colony has no name yet.
  Planet& colony = s.planets[mine - 1];
  colony.name = "Not Named Yet";
  colony.maxprod = 20;
  colony.prod = 6;
  colony.stored = 3;
  colony.armies = 1;
  colony.batteries = 0;
  colony.scouted = o.year - 1;

  // Holds at least indices 1 and 2, so the divisions by its size below never divide by zero.
  std::vector<int> myPlanets;
  for (int i = 0; i < o.planets; ++i)
    if (s.planets[i].owner == s.player) myPlanets.push_back(i);

  for (int i = 1; i <= o.starbases; ++i) {
    Starbase b;
    b.num = i;
    const Planet& at = s.planets[myPlanets[(i - 1) % myPlanets.size()]];
    b.x = at.x;
    b.y = at.y;
    // With seven worlds, bases 3 and 6 and all from 8 on are under way: they get a random position
    // and keep the world as their destination. The others stay at their world, with destination
    // and position equal.
    if (i % 3 == 0 || i > int(myPlanets.size())) {  // on its way somewhere
      b.x = r.Between(1, o.size);
      b.y = r.Between(1, o.size);
      b.dx = at.x;
      b.dy = at.y;
    } else {
      b.dx = b.x;
      b.dy = b.y;
    }
    b.age = r.Between(1, 12);
    b.fighters = 10 * r.Between(1, 6);
    b.shields = 20 * r.Between(2, 9);
    b.points = r.Between(0, 40);
    s.starbases[i] = b;
  }

  int num = 0;
  for (int i = 0; i < o.fleets; ++i) {
    // The first fleets get 1, 2 and 3, the next one 5, so number 4 stays free.
    num += (i == 3) ? 2 : 1;  // the game's numbers have gaps where fleets were lost
    Fleet f;
    f.num = num;
    const Planet& at = s.planets[myPlanets[i % myPlanets.size()]];
    f.x = at.x;
    f.y = at.y;
    f.solar = true;
    // Each case has at least one kind with a minimum of 1 or more, so no fleet starts without
    // ships.
    switch (i % 6) {
      case 0: f.units[Battleship] = r.Between(1, 3); f.units[Cruiser] = r.Between(0, 4); f.units[Destroyer] = r.Between(2, 12); break;
      case 1: f.units[EmptyTT] = r.Between(2, 6); f.units[FullTT] = r.Between(1, 4); f.units[Destroyer] = r.Between(1, 3); break;
      case 2: f.units[Scout] = r.Between(1, 3); break;
      case 3: f.units[Destroyer] = r.Between(2, 8); f.units[Scout] = r.Between(1, 2); break;
      case 4: f.units[Etac] = r.Between(1, 2); f.units[Cruiser] = r.Between(1, 2); break;
      default: f.units[Cruiser] = r.Between(1, 5); f.units[Battleship] = r.Between(0, 2); f.units[EmptyTT] = r.Between(0, 3); break;
    }
    f.speed = std::max(1, MaxSpeed(f) - r.Below(2));
    f.roe = r.Between(0, 10);
    f.dx = f.x;
    f.dy = f.y;
    if (i % 5 == 2) {  // under way in deep space
      f.x = r.Between(1, o.size);
      f.y = r.Between(1, o.size);
      // The sector was drawn at random and may hold a planet after all, so the flag is looked up,
      // not just cleared.
      f.solar = s.PlanetAt(f.x, f.y) != nullptr;
      f.mission = 1;
      f.dx = at.x;
      f.dy = at.y;
    } else if (i % 5 == 3 && !s.starbases.empty()) {
      const Starbase& b = s.starbases.begin()->second;
      f.mission = 4;
      f.join = b.num;
      f.dx = b.dx;
      f.dy = b.dy;
    } else if (i % 5 == 4) {
      const Planet& target = s.planets[r.Below(o.planets)];
      // Gives mission 3, 6 or 9.
      f.mission = 3 + r.Below(3) * 3;  // patrol, bombard or scout sector
      f.dx = target.x;
      f.dy = target.y;
    }
    s.fleets[num] = f;
  }

  s.reports.push_back("Year " + std::to_string(o.year - 1) + ": maintenance completed for all empires.");
  s.reports.push_back("Scouts report enemy activity near (" + std::to_string(spots[0].first) + "," +
                      std::to_string(spots[0].second) + ").");
  s.reports.push_back("Production on " + s.planets[firstMine].name + " is at full capacity.");
  // Takes the two lowest-numbered empires other than the player as senders; in a game of two
  // empires only one message is written.
  for (int i = 0, sent = 0; i < o.empires && sent < 2; ++i) {
    int from = i + 1;
    if (from == s.player) continue;
    s.messages.push_back({from, o.year - 1, sent == 0 ? "Greetings, neighbour. Let us keep the peace."
                                                      : "Your fleets are too close to our worlds."});
    ++sent;
  }
  return s;
}

}  // namespace zdsim
