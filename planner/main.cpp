// zdhelp: the offline planner.
#include <cstring>

#include "helpapp.h"
#include "startoptions.h"

int main(int argc, char* argv[]) {
  // The fleet and starbase tables are the common store's, zero at start; the application
  // saves the database when it is destroyed, before they go.
  int result;
  UseQuickTerminalStart();
  {
    THelpApp app(argc, argv);
    app.Desktop()->show();
    result = app.exec();
  }
  return result;
}
