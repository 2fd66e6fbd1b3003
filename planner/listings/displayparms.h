// The list record behind every list window, and the rules of the window's size and scrolling.
#pragma once

#include <string>

#include "zdcomm.h"

constexpr int maxLineLength = 133;   // characters of one listing line

using PrintFunction = void (*)(char* Line, int Item);
using CompareFunction = int (*)(const void*, const void*);

struct DISPLAYPARMS {
  const char* Heading1 = "";   // empty: no first heading row
  const char* Heading2 = "";   // empty: no second heading row
  int NumItems = 0;
  int ItemList[MaxDisplayLines + 1];   // record indices; -1 after the last
  PrintFunction PrintFcn = nullptr;

  DISPLAYPARMS() { ItemList[0] = -1; }
  // Appends one record index and keeps the -1 behind it. False when the list is full.
  bool Append(int item);
};

// In-place quicksort of the first `count` items (not stable).
void SortItems(int* items, int count, CompareFunction compare);

// The part of `line` shown in a view `width` columns wide, scrolled `dx` columns to the right,
// padded with blanks to the full width.
std::string ScrollStr(const std::string& line, int dx, int width);

// The text of one row: the item's print line, or blanks for a position past the items.
std::string ItemLine(const DISPLAYPARMS& parms, int position);

// Window heights: the frame, two heading rows and the items; reports have no heading rows.
constexpr int MaxWindowHeight = 23;
int ListWindowHeight(int numItems);
int ReportWindowHeight(int numItems);

// Scroll limits of the interior: 133 columns, the items and two more rows.
constexpr int ScrollColumns = maxLineLength;
inline int ScrollRows(const DISPLAYPARMS& parms) { return parms.NumItems + 2; }

// A window number is shown in the frame only while it is 1 to 9.
inline bool ShowsWindowNumber(int number) { return number >= 1 && number <= 9; }
