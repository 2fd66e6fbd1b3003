// The four rows of the "Mission Numbers" window.
#pragma once

#include <string>

std::string MissionNumbersRow(int Row);   // Row 0 to 3
