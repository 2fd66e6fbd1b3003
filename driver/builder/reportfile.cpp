// REPORT.ZDH: the turn's messages and reports as records of 80 characters, no line ends.
#include <cstdio>
#include <cstring>
#include <memory>

#include "capture.h"
#include "safefile.h"
#include "sections.h"
#include "zdhinout.h"

namespace {

// Records beyond what the 16-bit count can hold are read but not written.
constexpr int MaxRecords = 32767;

// The report in the making; dropped (and its temporary file removed) unless committed, also
// when the program ends through ErrorExit.
std::unique_ptr<SafeFile> Report;

}  // namespace

void WriteReportFile() {
  SkipUntil("Messages and Reports:");
  Report.reset();
  Report = std::make_unique<SafeFile>("REPORT.ZDH", "wb");
  if (!Report->ok()) {
    Report.reset();
    ErrorExit("Unable to open REPORT.ZDH file for output.");
  }
  NumReptLines = 0;
  for (;;) {
    RemoveLineFeed();
    char record[MaxReptLineLength];
    std::memset(record, ' ', sizeof record);
    std::memcpy(record, Line, std::strlen(Line));
    if (NumReptLines < MaxRecords) {
      std::fwrite(record, sizeof record, 1, Report->get());
      ++NumReptLines;
    }
    if (BeginsWith("MAIN MENU")) break;
    NextLine();
  }
}

void CommitReportFile() {
  bool written = Report && Report->commit();
  Report.reset();
  if (!written) ErrorExit("Unable to write REPORT.ZDH file; the old file is kept.");
}
