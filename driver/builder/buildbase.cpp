// BuildBase: the capture file INPUT.ZDH becomes the records, REPORT.ZDH, DATABASE.ZDH and the
// new game year.
#include "capture.h"
#include "sections.h"
#include "turnfiles.h"
#include "buildbase.h"
#include "zdhinout.h"

void BuildBase() {
  if (!OpenCapture()) ErrorExit("Unable to open INPUT.ZDH file for input.");
  EnterCmdsOn = 1;
  PackCapture();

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

  // Only a complete build replaces the report, the database and the game year, all three
  // together, so that the files on the disk always belong to one turn.
  SaveTurnFiles(year);
}
