// The empire status report (kept as lines, with the tax rate) and the report on other empires.
#include "capture.h"
#include "readerfault.h"
#include "sections.h"
#include "zdhinout.h"

namespace {

// Compared as a prefix, so a longer row of dashes ends a report too.
const char* const EndOfReport = "---------------";

}  // namespace

void ReadEmpireStatus() {
  SkipUntil("GENERAL COMMAND");
  NumStatusLines = 0;
  SkipLines(3);
  for (;;) {
    NextLine();
    if (BeginsWith(EndOfReport)) break;
    if (HasAt(40, "Tax Rate")) TaxRate = NewRate = NumberAt(69);
    // Tested before the count goes up: rows are stored from index 1, so the last one allowed lands
    // in slot MaxStatusLines and slot 0 is not filled.
    if (NumStatusLines >= MaxStatusLines)
      ReaderFails("More status lines in file than maximum allowed.");
    ++NumStatusLines;
    RemoveLineFeed();
    CopyLine(StatusLines[NumStatusLines].Line, sizeof StatusLines[0].Line);
  }
}

void ReadOtherEmpires() {
  SkipUntil("GENERAL COMMAND");
  NumEmpireLines = 0;
  SkipLines(4);
  // SkipLines leaves the last line it read in Line, so the fourth line is the first heading.
  RemoveLineFeed();
  CopyLine(EmpireLineHeading1, sizeof EmpireLineHeading1);
  SkipLines(2);
  RemoveLineFeed();
  CopyLine(EmpireLineHeading2, sizeof EmpireLineHeading2);
  NextLine();
  for (;;) {
    NextLine();
    if (BeginsWith(EndOfReport)) break;
    // Passed over before the count, so a prompt between rows takes no slot.
    if (BeginsWith("More?")) continue;
    if (NumEmpireLines >= MaxEmpireLines)
      ReaderFails("More empire lines in file than maximum allowed.");
    ++NumEmpireLines;
    RemoveLineFeed();
    CopyLine(EmpireLines[NumEmpireLines].Line, sizeof EmpireLines[0].Line);
  }
}
