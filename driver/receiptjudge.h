// The receipt's judgement: every order the output phase gave against what the game's own
// lists show after it. Plain logic over records; the read-back that fills the lists is
// receipt.cpp.
#pragma once

#include <string>
#include <vector>

#include "ordersgiven.h"
#include "zdcomm.h"

// The game's lists as the builder's readers fill records from them.
struct ListedGame {
  std::vector<FLEETS> fleets;        // FleetSlots records at the game's numbers (ZDFleet 0: none)
  std::vector<STARBASES> starbases;  // StarbaseSlots records (XCord 0: none)
  bool statusRead = false;           // the status report was read back (a tax order was given)
  int taxRate = -1;                  // the rate it shows; -1 when it shows none
};

struct Judgement {
  std::vector<std::string> lines;  // a "Not taken: " line per order, notes, then the totals
  int judged = 0;                  // orders the lists can show
  int taken = 0;
};

extern const char NotTakenText[];  // "Not taken: "

// `now` holds the fleet records as the phase ends (the game's numbers of new fleets).
Judgement JudgeOrders(const std::vector<GivenOrder>& given, const std::vector<FLEETS>& start,
                      const FLEETS* now, const ListedGame& game);
// "All 5 orders taken.", "3 of 5 orders taken."
std::string TotalsLine(int taken, int judged);
