// The screen layout of the map: the map area with its sector size and origin, and the number
// strip below it. The high-resolution layout puts the action boxes right of the map, the
// low-resolution one (screens under 480 rows) across the top.
#pragma once

extern int MaxX, MaxY;          // largest pixel coordinates of the screen
extern int MaxCord;             // the larger of MaxXCord and MaxYCord
extern int DeltaX, DeltaY;      // pixels per sector across and down
extern int MapWidth, MapHeight;
extern int MapTop;              // pixel row of the map's origin, may be negative
extern int EGAMode;             // 1: the low-resolution layout
extern int FleetNumTop, FleetNumRight;  // the number strip's top and right edges

// The layout for the screen in MaxX, MaxY and the galaxy in MaxXCord, MaxYCord; h is the
// height of "T" in the map's text style.
void MapLayout(int h);
