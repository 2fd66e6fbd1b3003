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
  std::string Label;  // the legend's text: for another owner its id and the empire's name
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
// How far each line segment is drawn below its true place, per series and point (the segment
// that ends at the point; 0 for the first): a segment that lies on one drawn before it, in the
// same panel, moves down LineStep pixels for each such, so that lines of equal figures run side
// by side. The player's own lines claim their places first, in drawing order; the points'
// marks stay at the true values.
constexpr int LineStep = 3;
std::vector<std::vector<int>> LineOffsets(const ChartLayout& layout,
                                          const std::vector<ChartSeries>& series);

// The legend's text for another owner: its id, then the name the newest kept other-empires
// report gives it, cut to `width` characters; "#5 planets" where no report names it.
std::string OwnerLabel(const std::string& owner, const std::string& name, std::size_t width);
constexpr std::size_t LegendChars = 17;  // characters of the legend's text column

// The other owners by empire number, then the player's own lines, drawn last (on top).
std::vector<ChartSeries> ChartSeriesOf(const TurnHistory& history);
