// Test support: the planner's part of a turn, as the database would leave it, and the game's
// answers to look at afterwards.
#pragma once

#include <string>

#include "simgame.h"
#include "zdcomm.h"

namespace zdtest {

// The first fleet with a warship: a new ROE is an order the game takes from it.
inline int Warship(const SimGame& game) {
  for (const DumpRecord& f : game.Dump("fleet")) {
    std::string u = f.Str("units");
    for (const char* kind : {"DD:", "CA:", "BB:"}) {
      std::size_t at = u.find(kind);
      if (at != std::string::npos && std::stoi(u.substr(at + 3)) > 0) return f.Int("n");
    }
  }
  return 0;
}

inline int RoeOf(const SimGame& game, int fleet) {
  for (const DumpRecord& f : game.Dump("fleet"))
    if (f.Int("n") == fleet) return f.Int("roe");
  return -1;
}

// A new tax rate and a new ROE written into DATABASE.ZDH.
inline void PlanRateAndRoe(int fleet, int rate, int roe) {
  ClearTables();
  LoadBase();
  LoadCFGData();
  NewRate = static_cast<int16_t>(rate);
  Fleets[fleet].ROE = static_cast<int16_t>(roe);
  Fleets[fleet].Status |= RevisedROE;
  SaveBase();
}

}  // namespace zdtest
