/*
 * Lists the starbases in use by slot number and prints each one's captured text, indented by two
 * blanks.
 */
#include <cstdio>

#include "numbers.h"
#include "textlistings.h"

const char StarbaseHeading2[] = " ";
const char Empty[] = "";

void FillStarbaseList(DISPLAYPARMS& list) {
  list.Heading1 = StarbaseHeading1;
  list.Heading2 = StarbaseHeading2;
  list.PrintFcn = PrintStarbase;
  // An x coordinate of 0 marks an unused slot, which is skipped.
  for (int s = 1; s <= NumStarbases && s < StarbaseSlots; ++s)
    if (Starbases[s].XCord != 0) list.Append(s);
}

void PrintStarbase(char* Line, int Starbase) {
  std::snprintf(Line, maxLineLength + 1, "  %s", FieldText(Starbases[Starbase].Line).c_str());
}
