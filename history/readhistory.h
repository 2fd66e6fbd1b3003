// The kept years read back: the figures of every readable entry, oldest first, and one line
// for each entry that had to be left out. Reading changes nothing under history/.
#pragma once

#include <string>
#include <vector>

#include "yearfigures.h"

struct GameIdentity {
  std::string OwnerId;
  int Size = 0;  // MaxXCord
};

struct KeptYear {
  int Year = 0;
  std::string OwnerId;  // the player's
  EmpireFigures Own;
  std::vector<OwnerFigures> Others;
};

struct TurnHistory {
  std::vector<KeptYear> Years;        // oldest first, one per kept year
  std::vector<std::string> Problems;  // "history/3004 left out: ..."
  std::vector<int> LeftOut;           // the years of those entries
};

// The game of DATABASE.ZDH in the current directory; false when there is none to read.
bool CurrentGame(GameIdentity& game);

// Entries of another game (another owner id or galaxy size than `game`) are left out;
// without a game, the newest readable entry tells which game the history is of.
TurnHistory ReadHistory(const GameIdentity* game);
