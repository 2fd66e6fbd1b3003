// The planet listing: selection, the five sorts, the totals in planet 0 and the print line.
#pragma once

#include <string>

#include "displayparms.h"

struct PLANETSDATA {
  int Planets = 1;        // 0 all, 1 own, 2 the blank third button
  char Owner[5] = {};     // owner id typed by the player; empty: not used
  int SortOrder = 4;      // 0 owner/name, 1 location, 2 current, 3 maximum, 4 available
};

extern const char PlanetHeading1[];
extern const char PlanetHeading2[];

// The first planet in sector x,y; 0 for none.
int PlanetAt(int x, int y);

// Planet names compared without regard to letter case: negative, 0 or positive.
int CompareNoCase(const std::string& a, const std::string& b);

int PlanetNameSort(const void* a, const void* b);
int PlanetLocationSort(const void* a, const void* b);
int CurrProdSort(const void* a, const void* b);
int MaxProdSort(const void* a, const void* b);
int AvailableSort(const void* a, const void* b);
extern CompareFunction PlanetSortFcns[5];

// Fills the list record: the selected planets sorted, then the totals line (planet 0).
void FillPlanetList(const PLANETSDATA& data, DISPLAYPARMS& list);

void PrintPlanet(char* Line, int Planet);
