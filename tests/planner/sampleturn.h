// A small turn for the planner's tests: planets, fleets, starbases, empire lines and reports.
#pragma once

#include <string>

// Clears the tables and fills them with the sample turn.
void FillSampleTurn();
// The sample turn on a 27 x 27 galaxy whose planets, all the player's, stand side by side:
// every sector from 13,9 to 17,13, and the four corners.
void FillDenseGalaxy();
// Writes CONFIG.ZDH, DATABASE.ZDH and REPORT.ZDH of the tables as they stand into `dir`.
void WriteTurn(const std::string& dir);
// The same of the sample turn.
void WriteSampleTurn(const std::string& dir);
