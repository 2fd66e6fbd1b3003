/*
 * Shows the report file as a list whose items are record numbers from 1, read from the shared
 * ReptFile at each drawing. The file must stay open while a listing is shown, or its lines turn
 * blank.
 */
#include <cstdio>
#include <cstring>

#include "textlistings.h"

std::FILE* ReptFile = nullptr;

bool OpenReptFile() {
  // Closing first keeps a repeated open from leaking the earlier handle.
  CloseReptFile();
  ReptFile = std::fopen("REPORT.ZDH", "r");
  return ReptFile != nullptr;
}

void CloseReptFile() {
  if (ReptFile) std::fclose(ReptFile);
  ReptFile = nullptr;
}

void FillReportList(DISPLAYPARMS& list) {
  if (NumReptLines >= MaxDisplayLines) NumReptLines = MaxDisplayLines;
  list.Heading1 = Empty;
  list.Heading2 = Empty;
  list.PrintFcn = PrintReptLine;
  for (int n = 1; n <= NumReptLines; ++n) list.Append(n);
}

// Each drawing reads the record again; a record beyond the end of the file shows blank.
void PrintReptLine(char* Line, int Item) {
  Line[0] = 0;
  if (!ReptFile || Item < 1) return;
  // Records have a fixed length, so item 3 starts at 2 * MaxReptLineLength.
  if (std::fseek(ReptFile, static_cast<long>(Item - 1) * MaxReptLineLength, SEEK_SET) != 0) return;
  if (!std::fgets(Line, MaxReptLineLength + 1, ReptFile)) {
    Line[0] = 0;
    std::clearerr(ReptFile);
    return;
  }
  const std::size_t n = std::strlen(Line);
  if (n > 0 && Line[n - 1] == '\n') Line[n - 1] = 0;
}
