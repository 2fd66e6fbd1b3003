/*
 * Defines the planner's shared variables, which start out zero or empty.
 */
#include "plannerstate.h"

int WindowNumber = 0;
char Text[150];
int Command = 0;
int EGAModeOn = 0;
int ReturnX = 0, ReturnY = 0, ReturnFleet = 0;
int OrigNumFleets = 0;
