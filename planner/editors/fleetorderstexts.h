// What the per-fleet dialog shows: its title, the static texts, the yellow values, and which
// rows and controls a fleet's dialog has.
#pragma once

#include <string>

extern const char FleetOrdersHeading[];      // the green column headings
extern const char FleetUnitNames[];          // seven lines, by unit kind
extern const char FleetOrderNames[];         // six lines: mission, X, Y, join-to, ROE, speed
extern const char FleetHiddenDestination[];  // drawn over the X and Y rows
extern const char FleetHiddenJoinTo[];       // drawn over the join-to value
extern const char FleetLoadNames[];          // two lines: load, unload

// "Orders for Fleet %d in %s (%d,%d)" with the fleet, "Sector" or "Solar System", X and Y.
std::string FleetOrdersTitle(int Fleet);
// "Fleet %d": the heading of the messages about a fleet.
std::string FleetMessageHeading(int Fleet);
// The units by kind, "%3d" a line.
std::string FleetUnitCounts(int Fleet);
// Mission, XDest, YDest, JoinTo, ROE, Speed, "%3d" a line.
std::string FleetCurrentOrders(int Fleet);
// LoadTT and UnloadTT, "%3d" a line.
std::string FleetLoadCounts(int Fleet);

// Missions 0, 2, 4 and 13 have no sector: their X and Y values are hidden.
bool HidesDestination(int Fleet);
// Only missions 4 and 13 show the join-to value.
bool HidesJoinTo(int Fleet);
// Load and unload are offered only inside a solar system to a fleet with troop transports.
bool HasLoadControls(int Fleet);
