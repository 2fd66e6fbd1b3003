// Editors not yet built: each says so when used.
#include "commands.h"
#include "fleetorders.h"
#include "helpapp.h"

namespace {
void NotYet(const char* feature) {
  if (THelpApp* app = THelpApp::Instance()) app->NotYet(feature);
}
}  // namespace

// ---- fleet orders ----
char FleetOrdersData[NumFleetFields][6];
void FleetOrders(TOrderScreens&) { NotYet("Fleet Orders"); }
int FleetOrdersBody(TOrderScreens&, int, int&) { return 0; }
int THelpApp::FleetOrdersDialog(FLEETORDERSDIALOGDATA*) { return cmCancel; }
int THelpApp::FleetOrdersScreen(int) { return cmCancel; }
