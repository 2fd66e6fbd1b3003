// The number strip below the map: for every sector holding more than one fleet (or starbase)
// of the last overlay, its group "12+ 15 40." with each number in its fleet's colour. When the
// strip runs out of room it stops at a group and shows "More"; the next page starts with that
// group. Every number written is noted in a hit list, so that a click on it picks the fleet.
#pragma once

constexpr int MaxFleetNums = 100;

extern int MoreFleet;       // 0, or the first of the group at which the strip stopped
extern int LastFleetMode;   // the mode fleets were last shown in; kept between map runs
extern int StarbaseStrip;   // 1 when the strip shows starbases
extern int FleetNumIndex;   // entries in the hit list
extern int FleetNumX[MaxFleetNums], FleetNumY[MaxFleetNums], FleetNum[MaxFleetNums];

// The fleet strip, starting with the group at MoreFleet.
void AddFleetNum(int Mode);
// The starbase strip, starting with the group at MoreFleet.
void AddStarbaseNum(int Mode);
// The next page of the strip on the screen: starbases in the mode they were shown in, else
// fleets in the last fleet mode.
void NextStripPage();
// One entry at the writing position, noted in the hit list.
void PrintFleetNum(const char* Text, int FleetPtr);

// The fleet (or starbase) of the first hit-list entry right of and below a click, 0 for none.
int StripHit(int mouseX, int mouseY);
// A click on the "More" mark.
bool OnMoreMark(int mouseX, int mouseY);
