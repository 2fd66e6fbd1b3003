// The four rows of the "Mission Numbers" window.
#pragma once

#include <string>

constexpr int MissionNumberRows = 4;
std::string MissionNumbersRow(int Row);   // Row 0 to 3; any other row is empty
