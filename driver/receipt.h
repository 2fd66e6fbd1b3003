// The output phase's receipt: once the orders are given, the game's own lists are read back
// into RECEIPT.ZDH (recorded as INPUT.ZDH is), read with the builder's section readers, and
// every order given is judged against them. The database is not changed by it.
#pragma once

#include <string>
#include <vector>

#include "dialogue.h"
#include "phasestatus.h"
#include "receiptlines.h"

extern const char ReceiptSkippedText[];  // "Receipt skipped."

struct PhaseReceipt {
  std::vector<std::string> lines;  // what the screen and the end of RECEIPT.ZDH say
  bool allTaken = true;
};

// At the main command prompt after the starbase orders, with DATABASE.ZDH closed: reads the
// lists back with the plan's step `readBack` (ESC skips that; nullptr: no order of the year is
// one the lists show) and judges the orders of OrdersGiven. Back at the main command prompt,
// or wherever the player's ESC left the game.
PhaseReceipt TakeReceipt(const Step* readBack);
// The receipt on the screen, before the end screen.
void ShowReceipt(const PhaseReceipt& receipt);
// zdhinout receipt: the last receipt's lines on standard output; the exit status.
int ReceiptCommand();
