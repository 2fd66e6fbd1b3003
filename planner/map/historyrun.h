// The chart of the kept years, shown where the map shows: one run, Esc returns.
#pragma once

#include "readhistory.h"

// Null when the chart was shown; else why it could not be.
const char* HistoryChartRun(const TurnHistory& history);
