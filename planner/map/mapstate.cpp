/*
 * Holds the map run's shared variables, starting with nothing picked and no box chosen.
 */
#include "mapstate.h"

int View = 0, Asset = 0;
int ReturnOn = 0;
int ReturnPlanet = 0;
int MouseX = 0, MouseY = 0;
int BoxNumber = -1;
int ActionNumber = -1;
int GridX = 0, GridY = 0;
int LastX = 0, LastY = 0;
int GraphOn = 0, GraphMode = 0, AspectX = 0, AspectY = 0;
int MouseOn = 0;
int MapStatus = 0;
