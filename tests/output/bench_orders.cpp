// Figures, not a test: gives the turn in DATABASE.ZDH (current directory) orders of every kind,
// as a player would in the planner, for scripts/bench-output: a new tax rate, new build queues
// on every world of the player's that has points to spend, and for the fleets in turn loads,
// unloads, detaches, every mission code, rules of engagement and speeds (within the planner's
// limits); starbase moves and halts. Prints how many orders of each kind it gave.
// Usage: zdh_bench_orders
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fleetspeed.h"
#include "zdcomm.h"

[[noreturn]] void ErrorExit(const char* Text) {
  std::fprintf(stderr, "%s\n", Text);
  std::exit(3);
}

namespace {

struct Counts {
  int builds = 0, loads = 0, unloads = 0, detaches = 0, missions = 0, roes = 0, speeds = 0,
      starbases = 0;
};

PLANETS* MyPlanetAt(int x, int y) {
  for (int i = 1; i <= NumPlanets; ++i)
    if (Planets[i].XCord == x && Planets[i].YCord == y &&
        std::strcmp(Planets[i].Owner, MyOwnerId) == 0)
      return &Planets[i];
  return nullptr;
}

int UnitTotal(const FLEETS& f) {
  int n = 0;
  for (int u = 0; u < MaxUnits; ++u) n += f.Units[u];
  return n;
}

// Splits `count` units of `kind` off fleet `from` into a new fleet at the end of the table,
// chained behind the fleets already split off it.
bool Detach(int from, int kind, int count) {
  if (NumFleets >= MaxFleets) return false;
  int m = ++NumFleets;
  FLEETS& r = Fleets[m];
  FLEETS& source = Fleets[from];
  r = FLEETS{};
  r.XCord = source.XCord;
  r.YCord = source.YCord;
  r.Solar = source.Solar;
  r.Speed = source.Speed;
  r.ROE = static_cast<int16_t>((source.ROE + 3) % 11);
  r.XDest = source.XCord;
  r.YDest = source.YCord;
  r.Units[kind] = static_cast<int16_t>(count);
  source.Units[kind] = static_cast<int16_t>(source.Units[kind] - count);
  int c = from;
  while (Fleets[c].Created) c = Fleets[c].Created;
  Fleets[c].Created = static_cast<int16_t>(m);
  return true;
}

void Builds(Counts& n) {
  int i = 0;
  for (int p = 1; p <= NumPlanets; ++p) {
    PLANETS& planet = Planets[p];
    if (std::strcmp(planet.Owner, MyOwnerId) != 0 || planet.Available <= 1) continue;
    for (int k = 0; k < MaxBuilds; ++k) planet.Builds[k] = 0;
    // Two kinds a world, changing from world to world, within the points it has.
    int points = planet.Available;
    for (int k : {i % MaxBuilds, (i + 4) % MaxBuilds}) {
      int count = std::min(points / 2 / UnitCost[k], 5);
      planet.Builds[k] = static_cast<int16_t>(planet.Builds[k] + count);
      points -= count * UnitCost[k];
    }
    planet.Status = 1;
    ++n.builds;
    ++i;
  }
}

// A destination a few sectors away, inside the galaxy.
void Away(FLEETS& f, int step) {
  f.XDest = static_cast<int16_t>((f.XCord + step - 1) % MaxXCord + 1);
  f.YDest = static_cast<int16_t>((f.YCord + 2 * step - 1) % MaxYCord + 1);
}

void Mission(FLEETS& f, int k, int m, Counts& n) {
  if (m == 13 && (k == 1 || Fleets[k - 1].ZDFleet == 0)) m = 1;
  f.Mission = static_cast<int16_t>(m);
  if (m == 4) f.JoinTo = static_cast<int16_t>(1 + k % std::max<int>(NumStarbases, 1));
  if (m == 13) f.JoinTo = static_cast<int16_t>(k - 1);
  if (m != 0 && m != 2 && m != 4 && m != 13) Away(f, 1 + k % 4);
  f.Status |= RevisedMission;
  ++n.missions;
}

void FleetOrders(Counts& n) {
  const int original = NumFleets;
  int mission = 0;
  for (int k = 1; k <= original; ++k) {
    FLEETS& f = Fleets[k];
    if (f.ZDFleet == 0 || f.XCord == 0) continue;
    // At a world of the player's: load what its armies fill, or unload every full transport.
    if (PLANETS* world = MyPlanetAt(f.XCord, f.YCord)) {
      if (k % 2 == 0 && f.Units[EmptyTT] > 0 && world->Armies > 0) {
        f.LoadTT = static_cast<int16_t>(std::min<int>(f.Units[EmptyTT], world->Armies));
        world->Armies = static_cast<int16_t>(world->Armies - f.LoadTT);
        ++n.loads;
      } else if (k % 2 == 1 && f.Units[FullTT] > 0) {
        f.UnloadTT = f.Units[FullTT];
        ++n.unloads;
      }
    }
    switch (k % 4) {
      case 0:  // a mission: every code in turn
        Mission(f, k, mission++ % MaxMission, n);
        break;
      case 1:  // split off part of the largest kind of ship
        if (UnitTotal(f) >= 2 && f.LoadTT == 0 && f.UnloadTT == 0) {
          int kind = 0;
          for (int u = 1; u < MaxUnits; ++u)
            if (f.Units[u] > f.Units[kind]) kind = u;
          int count = f.Units[kind] == UnitTotal(f) ? f.Units[kind] - 1
                                                    : std::max(1, f.Units[kind] / 2);
          if (Detach(k, kind, count)) ++n.detaches;
        }
        break;
      case 2:  // rules of engagement, and a mission
        f.ROE = static_cast<int16_t>((f.ROE + 4) % 11);
        f.Status |= RevisedROE;
        ++n.roes;
        Mission(f, k, mission++ % MaxMission, n);
        break;
      case 3:  // speed (0 stands for the least), within the planner's limit for the fleet
        f.Speed = static_cast<int16_t>(std::min(k % 10, SpeedLimit(k)));
        f.Status |= RevisedSpeed;
        ++n.speeds;
        break;
    }
  }
}

void StarbaseOrders(Counts& n) {
  for (int s = 1; s <= NumStarbases; ++s) {
    STARBASES& b = Starbases[s];
    if (b.XCord == 0) continue;
    if (s % 2) {
      b.Mission = 1;
      b.XDest = static_cast<int16_t>(b.XCord % MaxXCord + 1);
      b.YDest = b.YCord;
    } else {
      b.Mission = 2;
    }
    ++n.starbases;
  }
}

}  // namespace

int main() {
  ClearTables();
  LoadCFGData();
  LoadBase();
  Counts n;
  NewRate = static_cast<int16_t>(TaxRate >= 30 ? TaxRate - 5 : TaxRate + 5);
  EnterCmdsOn = 0;  // no pause for the player's own commands
  Builds(n);
  FleetOrders(n);
  StarbaseOrders(n);
  SaveBase();
  std::printf("orders: tax rate %d -> %d, %d build queues, %d loads, %d unloads, %d detaches, "
              "%d missions, %d ROE, %d speeds, %d starbases\n",
              TaxRate, NewRate, n.builds, n.loads, n.unloads, n.detaches, n.missions, n.roes,
              n.speeds, n.starbases);
  return 0;
}
