// The kept years as CSV for a spreadsheet: a header row, then per year the player's own row
// and a row for every other owner known that year.
#pragma once

#include <cstdio>

#include "readhistory.h"

extern const char* const HistoryCsvHeader;
void WriteHistoryCsv(const TurnHistory& history, std::FILE* out);
