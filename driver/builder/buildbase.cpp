// BuildBase: the capture file INPUT.ZDH becomes the records, REPORT.ZDH and the new game year.
#include "capture.h"
#include "sections.h"
#include "zdhinout.h"

void BuildBase() {
  if (!OpenCapture()) ErrorExit("Unable to open INPUT.ZDH file for input.");
  EnterCmdsOn = 1;

  int16_t year = ReadHeader();
  WriteReportFile();
  ReadPlanetList();
  ReadEmpireStatus();
  ReadOtherEmpires();
  ReadPlanetDetails();
  ReadStarbaseList();
  CapSpendingLimits();
  ReadFleetList();
  CloseCapture();

  // Only a complete build replaces the report and moves the game year on, so that a failed
  // one leaves REPORT.ZDH and CONFIG.ZDH matching the DATABASE.ZDH that is kept.
  CommitReportFile();
  CurrYear = year;
  SaveCFGData();
}
