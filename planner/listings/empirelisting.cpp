/*
 * Lists the lines of the empire report, sorted by comparing their text at fixed columns instead of
 * parsed values. FillEmpireList appends the line numbers, which start at 1, and sorts them;
 * PrintEmpireLine later fetches the text by the same number.
 */
#include <cstdio>
#include <string>

#include "numbers.h"
#include "textlistings.h"

CompareFunction EmpireLineSortFcns[4];

namespace {

// The lines compared as text at fixed columns of the game's report, byte by byte;
// a line that ends before the columns compares as ending there.
int ColumnCompare(const void* a, const void* b, std::size_t first, std::size_t count) {
  const std::string l1 = FieldText(EmpireLines[*static_cast<const int*>(a)].Line);
  const std::string l2 = FieldText(EmpireLines[*static_cast<const int*>(b)].Line);
  for (std::size_t i = first; i < first + count; ++i) {
    // Bytes are compared unsigned, so characters above 127 sort after ASCII.
    const int c1 = i < l1.size() ? static_cast<unsigned char>(l1[i]) : 0;
    const int c2 = i < l2.size() ? static_cast<unsigned char>(l2[i]) : 0;
    if (c1 != c2) return c1 - c2;
    if (c1 == 0) break;
  }
  return 0;
}

}  // namespace

int EmpireIdSort(const void* a, const void* b) { return ColumnCompare(a, b, 24, 2); }
// Swapping a and b puts the largest first. For right-aligned figures text order equals numeric
// order: " 12" ranks above "  9" because a blank is below any digit.
int EmpirePlanetsSort(const void* a, const void* b) { return ColumnCompare(b, a, 32, 3); }
int EmpireProdSort(const void* a, const void* b) { return ColumnCompare(b, a, 52, 6); }

void FillEmpireList(const EMPIRELINESDATA& data, DISPLAYPARMS& list) {
  list.Heading1 = EmpireLineHeading1;
  list.Heading2 = EmpireLineHeading2;
  list.PrintFcn = PrintEmpireLine;
  for (int i = 1; i <= NumEmpireLines && i <= MaxEmpireLines; ++i) list.Append(i);
  // An order outside 0 to 2 falls back to the first sort.
  const int order = data.SortOrder >= 0 && data.SortOrder < 3 ? data.SortOrder : 0;
  SortItems(list.ItemList, list.NumItems, EmpireLineSortFcns[order]);
}

void PrintEmpireLine(char* Line, int Item) {
  std::snprintf(Line, maxLineLength + 1, "%s", FieldText(EmpireLines[Item].Line).c_str());
}
