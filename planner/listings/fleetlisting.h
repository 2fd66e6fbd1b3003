// The fleet listing: selection filters, the join destination copy, the four sorts, the totals
// in fleet 0, the mission text and the print line.
#pragma once

#include "displayparms.h"

struct FLEETSDATA {
  char Mission[5] = {};   // mission number to show only; empty: any
  char XDest[5] = {};     // destination X to show only; empty: any
  char YDest[5] = {};     // destination Y, with XDest
  int SortOrder = 1;      // 0 number, 1 mission, 2 location, 3 destination
};

extern const char FleetHeading1[];
extern const char FleetHeading2[];
extern const char* const SolarText[2];

int FleetNumberSort(const void* a, const void* b);
int FleetMissionSort(const void* a, const void* b);
int FleetLocationSort(const void* a, const void* b);
int FleetDestinationSort(const void* a, const void* b);
extern CompareFunction FleetSortFcns[4];

// The fleet that fleet F joins, or 0 when its JoinTo names no fleet slot.
int JoinedFleet(int Fleet);

// A joining fleet (mission 13) takes its target's destination, kept in its record.
void TakeJoinDestination(int Fleet);

// Fills the list record: the selected fleets sorted, then the totals line (fleet 0).
// Joining fleets take their target's destination on the way (kept in the records).
void FillFleetList(const FLEETSDATA& data, DISPLAYPARMS& list);

// The mission of a fleet in words with its target, at most 24 characters.
void BuildMissionText(char* Segment, int Fleet);

void PrintFleet(char* Line, int Fleet);
