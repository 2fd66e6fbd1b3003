// The travel time of a fleet: whole turns to cover the distance at its speed.
#pragma once

#include "zdcomm.h"

// Turns added to the distance by mission: missions that end at a planet take one more.
extern const int MissionETAadd[MaxMission];

// The fleet's ETA for its mission, destination and speed: 0 for missions 0 and 2; the
// distance (|dx| + |dy|, one more inside a solar system, plus the mission's addition)
// divided by the speed, rounded up; the old ETA when the speed is 0.
int TravelTime(const FLEETS& fleet);
