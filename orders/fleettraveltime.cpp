/*
 * Works out a fleet's ETA from its record, the mission's addition joining the distance before the
 * rounding.
 */
#include "fleettraveltime.h"

#include <cstdlib>

const int MissionETAadd[MaxMission] = {0, 0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1};

int TravelTime(const FLEETS& f) {
  if (f.Mission == 0 || f.Mission == 2) return 0;
  if (f.Speed == 0) return f.ETA;
  // A mission number the game does not know adds nothing.
  const int add = f.Mission > 0 && f.Mission < MaxMission ? MissionETAadd[f.Mission] : 0;
  const int distance =
      std::abs(f.XCord - f.XDest) + std::abs(f.YCord - f.YDest) + (f.Solar != 0 ? 1 : 0) + add;
  // Rounds up: distance 7 at speed 3 gives 9 / 3 = 3.
  return (distance + f.Speed - 1) / f.Speed;
}
