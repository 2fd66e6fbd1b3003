// Save, and the save at Quit. A save that fails ends nothing: the orders stay in memory and
// the player can make room or mend the directory and save again.
#include "helpapp.h"

namespace {
const char* const Kept = "Your orders are kept: free space or fix the directory, then Save again.";
}

void THelpApp::Save() {
  CloseReptFile();
  const char* failure = TrySaveBase();
  if (!OpenReptFile()) ErrorExit("Unable to open REPORT.ZDH file for input.");
  if (failure) Notice("Save", failure, Kept);
}

bool THelpApp::SaveAtQuit() {
  const char* failure = TrySaveBase();
  if (failure && !AskYesNo("Quit", failure, "End without saving your orders?")) return false;
  endSettled_ = true;
  return true;
}
