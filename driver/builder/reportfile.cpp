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

// Records go out a block at a time.
constexpr int BlockRecords = 256;
char Block[BlockRecords][MaxReptLineLength];
int Blocked = 0;

void WriteBlock() {
  if (Blocked > 0)
    std::fwrite(Block, sizeof Block[0], static_cast<std::size_t>(Blocked), Report->get());
  Blocked = 0;
}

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
  Blocked = 0;
  for (;;) {
    // The line without its line feed, padded with blanks to 80 characters.
    std::size_t length = std::strlen(Line);
    if (length > 0 && Line[length - 1] == '\n') Line[--length] = 0;
    if (NumReptLines < MaxRecords) {
      char* record = Block[Blocked];
      std::memcpy(record, Line, length);
      std::memset(record + length, ' ', MaxReptLineLength - length);
      if (++Blocked == BlockRecords) WriteBlock();
      ++NumReptLines;
    }
    if (BeginsWith("MAIN MENU")) break;
    NextLine();
  }
  WriteBlock();
}

void CommitReportFile() {
  bool written = Report && Report->commit();
  Report.reset();
  if (!written) ErrorExit("Unable to write REPORT.ZDH file; the old file is kept.");
}
