/*
 * Gives list windows their shared text handling: record indices are gathered and sorted in a
 * DISPLAYPARMS record, and a row position or a scrolled line is turned into text of fixed shape.
 * Positions past the items yield blanks, so a drawing caller needs no bounds check of its own.
 */
#include "displayparms.h"

#include <algorithm>
#include <cstdio>
#include <utility>

bool DISPLAYPARMS::Append(int item) {
  if (NumItems >= MaxDisplayLines) return false;
  ItemList[NumItems++] = item;
  ItemList[NumItems] = -1;
  return true;
}

namespace {

void QuickSort(int* a, int lo, int hi, CompareFunction compare) {
  while (lo < hi) {
    // Taking the middle item as pivot keeps already sorted input from splitting one item at a
    // time. The items are record indices, and compare gets their addresses.
    std::swap(a[(lo + hi) / 2], a[hi]);
    const int pivot = a[hi];
    int store = lo;
    for (int j = lo; j < hi; ++j)
      if (compare(&a[j], &pivot) < 0) std::swap(a[store++], a[j]);
    std::swap(a[store], a[hi]);
    // The smaller side recursively, the larger one in the loop.
    if (store - lo < hi - store) {
      QuickSort(a, lo, store - 1, compare);
      lo = store + 1;
    } else {
      QuickSort(a, store + 1, hi, compare);
      hi = store - 1;
    }
  }
}

}  // namespace

void SortItems(int* items, int count, CompareFunction compare) {
  if (count > 1) QuickSort(items, 0, count - 1, compare);
}

std::string ScrollStr(const std::string& line, int dx, int width) {
  if (width < 0) width = 0;
  std::string shown;
  // A start past the end would make substr throw, so such a line stays empty and is padded.
  // "abcdef" with dx 2 and width 3 gives "cde".
  if (static_cast<int>(line.size()) >= dx) shown = line.substr(dx < 0 ? 0 : dx);
  if (static_cast<int>(shown.size()) > width) shown.resize(width);
  shown.append(width - shown.size(), ' ');
  return shown;
}

std::string ItemLine(const DISPLAYPARMS& parms, int position) {
  char line[maxLineLength + 1];
  int item = -1;
  if (position >= 0 && position < parms.NumItems) item = parms.ItemList[position];
  if (item < 0 || !parms.PrintFcn) {
    std::snprintf(line, sizeof line, "%130s ", " ");
  } else {
    line[0] = 0;
    parms.PrintFcn(line, item);
    line[maxLineLength] = 0;
  }
  return line;
}

int ListWindowHeight(int numItems) { return std::min(numItems + 4, MaxWindowHeight); }
int ReportWindowHeight(int numItems) { return std::min(numItems + 2, MaxWindowHeight); }
