// The orders the output phase gave in this run, in the order it gave them, with what the
// game's own lists show once the game has taken each one. The receipt judges them.
#pragma once

#include <string>
#include <vector>

#include "zdcomm.h"

struct GivenOrder {
  enum Kind { Tax, Builds, Load, Unload, Detach, Mission, Roe, Speed, Starbase };
  Kind kind;
  std::string words;      // in the preview's words: "Fleet 2: unload 3 troop transports"
  int record = 0;         // the fleet record (of a detach: the new fleet's), or the starbase
  int source = 0;         // a detach: the record of the fleet it came from
  int value = 0;          // the tax rate; the transports loaded or unloaded; the ROE; the speed sent
  FLEETS fleet{};         // a mission: the record as ordered; a detach: the new fleet's units
  bool merged = false;    // a join that merges the two fleets at once
  STARBASES base{};       // a starbase order
};

extern std::vector<GivenOrder> OrdersGiven;
// The fleet records as the phase found them in DATABASE.ZDH, before any order.
extern std::vector<FLEETS> FleetsAtStart;

// Starts the run's list: nothing given yet, the fleets as they are now.
void StartOrdersGiven();
// Adds an order. A mission, ROE or speed given again to the same fleet (the order given once
// more after the game's summary) takes the place of the earlier one.
void NoteOrder(const GivenOrder& order);
