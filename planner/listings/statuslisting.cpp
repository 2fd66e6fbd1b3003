/*
 * Lists the captured empire status lines in table order, numbered from 1, and prints each with a
 * two-blank indent.
 */
#include <cstdio>

#include "numbers.h"
#include "textlistings.h"

void FillStatusList(DISPLAYPARMS& list) {
  list.Heading1 = Empty;
  list.Heading2 = Empty;
  list.PrintFcn = PrintStatusLine;
  for (int i = 1; i <= NumStatusLines && i <= MaxStatusLines; ++i) list.Append(i);
}

void PrintStatusLine(char* Line, int Item) {
  std::snprintf(Line, maxLineLength + 1, "  %s", FieldText(StatusLines[Item].Line).c_str());
}
