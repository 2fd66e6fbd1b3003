// Save: the database is written with the report file closed around it.
#include "helpapp.h"

void THelpApp::Save() {
  CloseReptFile();
  SaveBase();
  if (!OpenReptFile()) ErrorExit("Unable to open REPORT.ZDH file for input.");
}
