// The hand-off to and from the galaxy map.
#pragma once

#include <functional>

class TOrderScreens;

// Runs the map once with (View, Asset); it leaves the player's choice in ReturnX, ReturnY and
// ReturnFleet.
using MapRun = std::function<void(int View, int Asset)>;

// From the menu (view 1) an own planet chosen on the map opens its build orders, a fleet its
// fleet orders, and then the map shows again; leaving it without a choice ends the loop. From
// the editors (views 2 to 4) the map shows once and its choice is left for the caller.
void GalaxyMapHandOff(TOrderScreens& screens, int View, int Asset, const MapRun& runMap);
