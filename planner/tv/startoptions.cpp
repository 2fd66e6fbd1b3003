#include "startoptions.h"

#include <final/final.h>

void UseQuickTerminalStart() {
  auto& options = finalcut::FStartOptions::getInstance();
  // The font and title queries: the planner neither changes the font nor keeps the title.
  options.terminal_data_request = false;
}
