// REPORT.ZDH: the turn's messages and reports as records of 80 characters, no line ends.
#include <cstring>
#include <string>
#include <utility>

#include "capture.h"
#include "sections.h"
#include "zdhinout.h"

namespace {

// Records beyond what the 16-bit count can hold are read but not written.
constexpr int MaxRecords = 32767;

// The report in the making; it is written with the turn's other files (turnfiles.h).
std::string Report;

}  // namespace

void WriteReportFile() {
  SkipUntil("Messages and Reports:");
  Report.clear();
  // The report is seldom larger than the capture: room for it once, never moved.
  Report.reserve(CaptureSize());
  NumReptLines = 0;
  for (;;) {
    // The line without its line feed, padded with blanks to 80 characters.
    std::size_t length = std::strlen(Line);
    if (length > 0 && Line[length - 1] == '\n') Line[--length] = 0;
    if (NumReptLines < MaxRecords) {
      Report.append(Line, length);
      Report.append(MaxReptLineLength - length, ' ');
      ++NumReptLines;
    }
    if (BeginsWith("MAIN MENU")) break;
    NextLine();
  }
}

std::string TakeReportBytes() { return std::move(Report); }
