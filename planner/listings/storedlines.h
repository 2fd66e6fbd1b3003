// Listings whose lines are all made when the window opens (the kept years, the orders'
// preview): each window keeps the lines it opened with, however often the listing opens again.
#pragma once

#include <string>
#include <vector>

#include "displayparms.h"

// The lines as the list's items. A list holds at most MaxDisplayLines: a longer one keeps its
// first lines and ends with `cut`, which says what is missing.
void ListStoredLines(DISPLAYPARMS& list, std::vector<std::string> lines, const std::string& cut);
// The PrintFcn of such a list.
void PrintStoredLine(char* Line, int Item);
