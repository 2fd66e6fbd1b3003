// A small turn for the planner's tests: planets, fleets, starbases, empire lines and reports.
#pragma once

#include <string>

// Clears the tables and fills them with the sample turn.
void FillSampleTurn();
// Writes CONFIG.ZDH, DATABASE.ZDH and REPORT.ZDH of the sample turn into `dir`.
void WriteSampleTurn(const std::string& dir);
