// Editors not yet built: each says so when used.
#include "buildorders.h"
#include "commands.h"
#include "helpapp.h"
#include "missionnumbers.h"
#include "starbaseorders.h"
#include "taxrate.h"

namespace {
void NotYet(const char* feature) {
  if (THelpApp* app = THelpApp::Instance()) app->NotYet(feature);
}
}  // namespace

// ---- build orders ----
char BuildOrdersData[MaxBuilds][6];
void BuildOrders(TOrderScreens&) { NotYet("Build Orders"); }
int BuildOrdersBody(TOrderScreens&, int) { return 0; }
int THelpApp::BuildOrdersDialog(BUILDORDERSDIALOGDATA*) { return cmCancel; }
int THelpApp::BuildOrdersScreen(int) { return cmCancel; }

// ---- starbase orders, tax rate, mission numbers ----
void StarbaseOrders(TOrderScreens&) { NotYet("Move/Halt Starbase"); }
void ChangeRate(TOrderScreens&) { NotYet("Change Tax Rate"); }
int THelpApp::StarbaseOrdersScreen(STARBASEDATA*) { return cmCancel; }
int THelpApp::ChangeRateScreen(char*, std::size_t) { return cmCancel; }
void THelpApp::MissionText() {}   // no window yet
void THelpApp::CloseMissionText() {}
