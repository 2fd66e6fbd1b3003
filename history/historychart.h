// The chart of the kept years drawn with the graphics calls, on whatever shows the picture.
#pragma once

#include <string>

#include "chartlayout.h"

// Draws the whole chart on the graphics screen, which must be on.
void DrawHistoryChart(const TurnHistory& history);

// The chart as a PNG file, drawn without a window. False, with the reason, when it fails.
bool WriteHistoryChartPng(const TurnHistory& history, const char* path, std::string* problem);
