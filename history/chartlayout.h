// The chart of the kept years as plain figures: where each year and each value falls on the
// screen, and the lines drawn, in drawing order. Two panels share the years along the
// bottom: the player's production above, the planets of every owner below.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "readhistory.h"

struct ChartScale {
  int Top = 0, Bottom = 0;  // pixel rows of the highest value and of 0
  long Max = 1;             // the value at the top: 1, 2 or 5 times a power of ten
  int Y(long value) const;
};

struct ChartLayout {
  int Width = 0, Height = 0;
  int Left = 0, Right = 0;  // pixel columns of the first and the last year
  int FirstYear = 0, LastYear = 0;
  ChartScale Production, Planets;
  int LegendX = 0, LegendTop = 0, LegendRow = 12;
  int X(int year) const;
};

enum ChartPanel { ProductionPanel, PlanetsPanel };

struct ChartSeries {
  std::string Label;
  int Color = 15;
  int LineStyle = 0;  // SOLID_LINE, DASHED_LINE, ...
  int Thickness = 1;  // NORM_WIDTH or THICK_WIDTH
  ChartPanel Panel = PlanetsPanel;
  std::vector<std::pair<int, long>> Points;  // (year, value), oldest first; missing years are gaps
};

// The smallest of 1, 2, 5, 10, 20, 50, ... that is at least `value`.
long NiceMax(long value);

ChartLayout LayOutChart(const TurnHistory& history, int width, int height);

// Where each point's mark stands, per series and point: at its year's column, moved right by
// MarkStep for every mark drawn before it at the same pixel, so that owners of equal figures
// all show.
constexpr int MarkStep = 6;
std::vector<std::vector<int>> MarkColumns(const ChartLayout& layout,
                                          const std::vector<ChartSeries>& series);
// The other owners by empire number, then the player's own lines, drawn last (on top).
std::vector<ChartSeries> ChartSeriesOf(const TurnHistory& history);
