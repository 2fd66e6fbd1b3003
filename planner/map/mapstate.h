// The state of one map run: its arguments, how it ends, the click being handled and the
// sectors clicked, the graphics mode and what the map shows. The picks themselves go to the
// planner's ReturnX, ReturnY and ReturnFleet (plannerstate.h).
#pragma once

extern int View, Asset;
extern int ReturnOn;         // set by an exit; ends the event loop
extern int ReturnPlanet;     // planet of the sector last clicked, 0 for none
extern int MouseX, MouseY;   // the click being handled
extern int BoxNumber;        // the action box clicked, -1 for none
extern int ActionNumber;     // the last box acted on
extern int GridX, GridY;     // column and row of the sector last clicked, 0-based
extern int LastX, LastY;     // the previous map click, for the distance; LastX 0: none
extern int GraphOn, GraphMode, AspectX, AspectY;
extern int MouseOn;          // a mouse answered at the start of the run

// What the map shows: 0 planets only, 1 a production label, 2 planet names, 3 fleets,
// 4 starbases.
extern int MapStatus;
