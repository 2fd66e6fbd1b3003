// The planner module's state, alive for the whole run.
#pragma once

extern int WindowNumber;    // the number of the last list window opened
extern char Text[150];      // scratch text for titles, static texts and headings
extern int Command;         // the command that ended the last order dialog
extern int EGAModeOn;       // 1 asks the map for 640 x 350
extern int ReturnX, ReturnY, ReturnFleet;   // what the map hands back
extern int OrigNumFleets;   // NumFleets right after the database was loaded
