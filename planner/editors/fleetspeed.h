// Fleet speed: a fleet moves as fast as its slowest kind of unit.
#pragma once

// The highest speed the fleet's units allow: 6 for destroyers and scouts, 5 with troop
// transports or cruisers, 4 with battleships, 3 with ETACs.
int SpeedLimit(int Fleet);

// The speed of the typed order: the typed speed, or 6 for a mission when none is typed,
// limited by the units; written into the speed field unless the mission is 0.
void WorkOutSpeed(int Fleet);
