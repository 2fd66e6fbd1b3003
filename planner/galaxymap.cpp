#include "galaxymap.h"

#include "buildorders.h"
#include "fleetorders.h"
#include "orderscreens.h"
#include "planetlisting.h"
#include "plannerstate.h"
#include "tvcommands.h"
#include "zdcomm.h"

void GalaxyMapHandOff(TOrderScreens& screens, int View, int Asset, const MapRun& runMap) {
  for (;;) {
    runMap(View, Asset);
    if (View != 1) return;
    if (ReturnX != 0 && ReturnY != 0) {
      // The map hands back only the player's own planets; a position without one shows the
      // map again rather than an order dialog of no planet.
      const int planet = PlanetAt(ReturnX, ReturnY);
      if (planet == 0) continue;
      FillBuildFields(planet);
      while (BuildOrdersBody(screens, planet) != 0) {}
      if (Command != cmCancel) StoreBuildFields(planet);
    } else if (ReturnFleet != 0) {
      // Map calls from inside the fleet dialog change ReturnFleet; the chosen fleet stays.
      const int fleet = ReturnFleet;
      screens.MissionText();
      int Index = 1;
      while (Index != 0) {
        Index = 0;
        ClearFleetFields();
        while (FleetOrdersBody(screens, fleet, Index) != 0) {}
      }
      screens.CloseMissionText();
    } else {
      return;
    }
  }
}
