/*
 * Carries the shared State forward by one game year. RunMaintenance completes builds and adds
 * income planet by planet, then moves fleets, merges joining ones, moves starbases, and finally
 * advances the year. Messages gather in a local news list, so they land in the reports after the
 * line that announces the run.
 */
#include "maintenance.h"

#include <algorithm>
#include <cstdlib>

#include "listings.h"
#include "rules.h"

namespace zdsim {

namespace {

// One step toward the target along x first, then y.
void StepToward(int& x, int& y, int tx, int ty) {
  // With speed 2, a fleet at (1,1) bound for (3,2) gets to (3,1) this year and turns along y in
  // the next.
  if (x != tx) x += tx > x ? 1 : -1;
  else if (y != ty) y += ty > y ? 1 : -1;
}

// Points are paid here, not when the order is given: until now the queue only reserved them. An
// empty queue returns early, without news.
void CompleteBuilds(State& s, Planet& p, std::vector<std::string>& news) {
  int spent = SpentPoints(p);
  if (spent == 0) return;
  p.stored -= spent;
  p.armies += p.builds[BArmy];
  p.batteries += p.builds[BBattery];
  Fleet f;
  f.units[EmptyTT] = p.builds[BTroop];
  f.units[Destroyer] = p.builds[BDestroyer];
  f.units[Cruiser] = p.builds[BCruiser];
  f.units[Battleship] = p.builds[BBattleship];
  f.units[Scout] = p.builds[BScout];
  f.units[Etac] = p.builds[BEtac];
  bool ships = false;
  for (int u = 0; u < NumUnitKinds; ++u) ships |= f.units[u] > 0;
  // Ships from one planet leave the yard as a single fleet; a queue of armies or batteries alone
  // must not create an empty one.
  if (ships) {
    f.num = s.NextFleetNumber();
    f.x = f.dx = p.x;
    f.y = f.dy = p.y;
    f.solar = true;
    f.speed = MaxSpeed(f);
    s.fleets[f.num] = f;
    news.push_back("Fleet " + std::to_string(f.num) + " was commissioned at " + p.name + " " + Coord(p.x, p.y) + ".");
  }
  for (int i = 0; i < p.builds[BStarbase]; ++i) {
    Starbase b;
    b.num = s.NextStarbaseNumber();
    b.x = b.dx = p.x;
    b.y = b.dy = p.y;
    b.fighters = 10;
    b.shields = 40;
    s.starbases[b.num] = b;
    news.push_back("Starbase " + std::to_string(b.num) + " was completed at " + p.name + ".");
  }
  news.push_back(p.name + " completed builds worth " + std::to_string(spent) + " points.");
  p.builds.fill(0);
}

}  // namespace

void RunMaintenance(State& s) {
  std::vector<std::string> news;
  for (auto& p : s.planets) {
    if (p.owner != s.player) continue;
    CompleteBuilds(s, p, news);
    // Income uses the production before this year's growth: 100 production at 20% tax adds 80
    // points.
    p.stored = std::max(0, p.stored) + p.prod * (100 - s.taxrate) / 100;
    p.prod = std::min(p.maxprod, p.prod + std::max(1, p.maxprod / 20));
    // The year counter moves on only at the end, so the coming year is written as year + 1.
    p.seen = s.year + 1;
  }
  for (auto& [n, f] : s.fleets) {
    if (f.mission == 0 || (f.x == f.dx && f.y == f.dy)) continue;
    for (int step = 0; step < std::max(1, f.speed) && (f.x != f.dx || f.y != f.dy); ++step)
      StepToward(f.x, f.y, f.dx, f.dy);
    f.solar = s.PlanetAt(f.x, f.y) != nullptr;
    if (f.x == f.dx && f.y == f.dy)
      news.push_back("Fleet " + std::to_string(n) + " reached " + Coord(f.x, f.y) + ".");
  }
  // Joins complete where the fleets meet.
  for (auto it = s.fleets.begin(); it != s.fleets.end();) {
    Fleet& f = it->second;
    // Merging waits until the moves are done, so both positions are this year's.
    Fleet* t = f.mission == 13 ? s.FindFleet(f.join) : nullptr;
    if (t && t != &f && t->x == f.x && t->y == f.y) {
      for (int u = 0; u < NumUnitKinds; ++u) t->units[u] += f.units[u];
      news.push_back("Fleet " + std::to_string(f.num) + " joined fleet " + std::to_string(t->num) + ".");
      // Erasing yields the next iterator; f is dead from here, which is why the news line comes
      // first.
      it = s.fleets.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [n, b] : s.starbases) {
    if (b.x != b.dx || b.y != b.dy) {
      StepToward(b.x, b.y, b.dx, b.dy);
      if (b.x == b.dx && b.y == b.dy) news.push_back("Starbase " + std::to_string(n) + " arrived at " + Coord(b.x, b.y) + ".");
    }
    ++b.age;
  }
  ++s.year;
  s.reports.push_back("Year " + std::to_string(s.year - 1) + " maintenance completed.");
  for (auto& line : news) s.reports.push_back(line);
  s.log.push_back(std::to_string(s.year) + " maintenance");
}

}  // namespace zdsim
