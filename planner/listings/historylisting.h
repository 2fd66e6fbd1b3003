// The History listing: one line per kept year with the player's figures and their change
// since the kept year before, and behind it a line for each other empire known that year.
#pragma once

#include <string>
#include <vector>

#include "displayparms.h"
#include "readhistory.h"

struct HISTORYDATA {
  int SortOrder = 0;   // 0 newest year first, 1 oldest first
};

extern const char* const HistoryHeading1;
extern const char* const HistoryHeading2;


// Lines of one year: the player's own, then the other owners'. `before` is the kept year
// before it, or null for the first.
std::vector<std::string> HistoryYearLines(const KeptYear& year, const KeptYear* before);

// The entries left out come first, one line each; then the years in the chosen order.
void FillHistoryList(const TurnHistory& history, const HISTORYDATA& data, DISPLAYPARMS& list);
