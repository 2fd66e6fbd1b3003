// Test support for the output phase: a turn with orders of every kind, used by the byte-exact
// run and by the interruption and rerun runs.
#pragma once

#include <algorithm>
#include <iterator>

#include "turn.h"

namespace zdtest {

// A turn with orders of every kind: tax, builds, load, unload, a detach chain, missions,
// ROE, speeds, a join in the same place, starbase move and halt.
inline Turn EveryKind() {
  Turn t;
  t.taxrate = 20;
  t.reports = 2;
  t.planets = {
      {10, 12, "Praora IV", Me, 100, 200, 10, {0, 0, 2, 0, 0, 0, 0, 0, 0}},
      {5, 6, "Orora", Me, 50, 20, 10, {}},
      {15, 3, "Torem II", Me, 60, 40, 4, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {2, 2, "Corane", 2, 10, 0, 27, {}},
  };
  t.fleets = {
      {1, 10, 12, 1, {5, 3, 1, 0, 0, 0, 0}, 5, 3},
      {2, 5, 6, 1, {4, 0, 2, 0, 0, 0, 0}, 4, 5},
      {3, 15, 3, 1, {0, 0, 3, 0, 0, 2, 0}, 7, 6},
      {4, 8, 8, 0, {0, 0, 0, 3, 0, 0, 0}, 4, 5},
      {5, 5, 6, 1, {0, 0, 1, 0, 0, 0, 0}, 3, 5},
      {6, 10, 12, 1, {0, 0, 0, 0, 0, 1, 0}, 9, 5},
  };
  t.starbases = {{1, 10, 12}, {2, 5, 6}, {3, 15, 3}};
  return t;
}

// The planner's orders for EveryKind. The detached fleets get ROEs of their own, or keep their
// source's (then a detach whose ROE question a dropped line cut off leaves the same game).
inline void EveryKindOrders(bool detachedRoe) {
  NewRate = 25;
  Planets[1].Status = 1;  // a new queue of 3 armies and 1 starbase
  Planets[1].Available = 30;
  std::fill(std::begin(Planets[1].Builds), std::end(Planets[1].Builds), 0);
  Planets[1].Builds[BuildArmy] = 3;
  Planets[1].Builds[BuildSB] = 1;
  Planets[2].Status = 1;  // no points to spend: nothing is sent
  Planets[2].Available = 1;
  Planets[2].Builds[BuildArmy] = 2;
  Planets[3].Status = 1;  // the queue is only cleared
  Planets[3].Available = 30;
  std::fill(std::begin(Planets[3].Builds), std::end(Planets[3].Builds), 0);

  Fleets[1].LoadTT = 2;
  Fleets[2].UnloadTT = 3;
  Fleets[2].Status = RevisedMission;
  Fleets[2].Mission = 1;
  Fleets[2].XDest = 7;
  Fleets[2].YDest = 7;
  AddDetached(3, {0, 0, 2, 0, 0, 0, 0}, detachedRoe ? 8 : 6);  // record 7
  AddDetached(3, {0, 0, 0, 0, 0, 1, 0}, detachedRoe ? 2 : 6);  // record 8
  Fleets[4].Status = RevisedMission | RevisedROE | RevisedSpeed;
  Fleets[4].Mission = 6;
  Fleets[4].XDest = 12;
  Fleets[4].YDest = 9;
  Fleets[4].ROE = 7;
  Fleets[4].Speed = 9;
  Fleets[5].Status = RevisedSpeed;
  Fleets[5].Speed = 0;
  Fleets[6].Status = RevisedMission | RevisedROE | RevisedSpeed;
  Fleets[6].Mission = 13;
  Fleets[6].JoinTo = 1;
  Starbases[1].Mission = 1;
  Starbases[1].XDest = 11;
  Starbases[1].YDest = 12;
  Starbases[2].Mission = 2;
}

// The turn of every kind as the game's state and as the planner's tables with its orders, and
// CONFIG.ZDH; the caller saves the database, with changes of its own.
inline void EveryKindTables(bool detachedRoe) {
  WriteConfig();
  Turn turn = EveryKind();
  turn.WriteState();
  turn.ToTables();
  EveryKindOrders(detachedRoe);
}

// A turn of every mission code with its own questions: a seek home (the "next closest system"
// question where the home is lost), a guard far away, rendezvous (one "to rendezvous", one that
// "will accomplish"), a fleet without the firepower for an ROE (fleet 7), and a fleet split off
// fleet 8, whose record it returns: the caller gives it its orders. Writes the game's state and
// CONFIG.ZDH; the caller saves the database.
inline int EveryMissionTables() {
  WriteConfig();
  Turn turn;
  turn.planets = {
      {10, 12, "Praora IV", Me, 100, 200, 10, {}},
      {4, 4, "Orora", Me, 50, 20, 10, {}},
  };
  turn.fleets = {
      {1, 3, 3, 0, {0, 0, 0, 0, 0, 1, 0}},
      {2, 10, 12, 1, {0, 0, 2, 0, 0, 0, 0}},
      {3, 5, 5, 0, {0, 0, 1, 0, 0, 0, 0}},
      {4, 8, 8, 0, {0, 0, 0, 1, 0, 0, 0}},
      {5, 6, 6, 0, {0, 0, 1, 0, 0, 0, 0}},
      {6, 12, 2, 0, {0, 0, 0, 0, 0, 2, 0}},
      {7, 3, 3, 0, {0, 0, 0, 0, 0, 1, 0}},
      {8, 10, 12, 1, {0, 0, 2, 0, 0, 0, 0}},
  };
  turn.starbases = {{1, 10, 12}};
  turn.WriteState();
  turn.ToTables();
  struct Order {
    int fleet, mission, x, y, join;
  } orders[] = {{1, 2, 0, 0, 0}, {2, 4, 10, 12, 1}, {3, 14, 8, 8, 0}, {5, 14, 6, 6, 0}, {6, 14, 1, 1, 0}};
  for (const Order& o : orders) {
    FLEETS& f = Fleets[o.fleet];
    f.Status = RevisedMission;
    f.Mission = static_cast<int16_t>(o.mission);
    f.XDest = static_cast<int16_t>(o.x);
    f.YDest = static_cast<int16_t>(o.y);
    f.JoinTo = static_cast<int16_t>(o.join);
  }
  Fleets[7].Status = RevisedROE;
  Fleets[7].ROE = 4;
  return AddDetached(8, {0, 0, 1, 0, 0, 0, 0}, 5);
}

}  // namespace zdtest
