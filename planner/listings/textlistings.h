// The listings of captured text: starbases, empire status, other empires and the reports.
#pragma once

#include <cstdio>

#include "displayparms.h"

struct EMPIRELINESDATA {
  int SortOrder = 0;   // 0 empire id, 1 planets owned, 2 current production
};

extern const char StarbaseHeading2[];
extern const char Empty[];

// starbaselisting.cpp
void FillStarbaseList(DISPLAYPARMS& list);
void PrintStarbase(char* Line, int Starbase);

// statuslisting.cpp
void FillStatusList(DISPLAYPARMS& list);
void PrintStatusLine(char* Line, int Item);

// empirelisting.cpp
int EmpireIdSort(const void* a, const void* b);
int EmpirePlanetsSort(const void* a, const void* b);
int EmpireProdSort(const void* a, const void* b);
extern CompareFunction EmpireLineSortFcns[4];
void FillEmpireList(const EMPIRELINESDATA& data, DISPLAYPARMS& list);
void PrintEmpireLine(char* Line, int Item);

// reportlisting.cpp: REPORT.ZDH, open for reading while the planner runs.
extern std::FILE* ReptFile;
bool OpenReptFile();
void CloseReptFile();
void FillReportList(DISPLAYPARMS& list);   // clamps NumReptLines to MaxDisplayLines
void PrintReptLine(char* Line, int Item);
