// A bare FINAL CUT program that starts as zdhelp does and shows a menu bar with one menu:
// the yardstick of the planner's start. "--library-defaults" starts it with FINAL CUT's own
// start options instead.
#include <final/final.h>

#include <cstring>

#include "startoptions.h"

int main(int argc, char* argv[]) {
  bool defaults = argc > 1 && std::strcmp(argv[1], "--library-defaults") == 0;
  if (!defaults) UseQuickTerminalStart();
  int appArgc = 1;
  finalcut::FApplication app(appArgc, argv);
  finalcut::FWidget desktop(&app);
  desktop.setGeometry(finalcut::FPoint{1, 1}, finalcut::FSize{app.getWidth(), app.getHeight()},
                      false);
  finalcut::FMenuBar bar(&desktop);
  finalcut::FMenu control("&Control ", &bar);
  finalcut::FMenuItem quit("&Quit", &control);
  quit.addCallback("clicked", finalcut::getFApplication(), &finalcut::FApplication::cb_exitApp,
                   &desktop);
  finalcut::FWidget::setMainWidget(&desktop);
  desktop.show();
  return app.exec();
}
