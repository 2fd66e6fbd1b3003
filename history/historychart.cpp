/*
 * Draws the production and planets panels, the year labels and the legend with BGI calls, and can
 * do so without a window to save a PNG. DrawHistoryChart takes the positions from the chart layout
 * and paints in layers: axes first, then the lines of all series, then their marks, so that lines
 * do not cover marks. Colour, line style and text alignment are global state of the graphics
 * library, so the helpers set what they need and leave a thin solid line style behind.
 */
#include "historychart.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "adapter.h"
#include "graphics.h"
#include "screenshot.h"

namespace {

void Text(int x, int y, int hJust, int vJust, int color, const std::string& text) {
  setcolor(color);
  settextjustify(hJust, vJust);
  outtextxy(x, y, text.c_str());
}

void Axes(const ChartLayout& l, const ChartScale& s, const char* title) {
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  setcolor(DARKGRAY);
  for (int part = 1; part <= 4; ++part) {
    // Integer division puts the grid on whole values: a Max of 5 gives 1, 2, 3 and 5, and with a
    // Max of 1 the first three fall on the base line.
    const int y = s.Y(s.Max * part / 4);
    line(l.Left - 8, y, l.Right + 8, y);
  }
  setcolor(LIGHTGRAY);
  line(l.Left - 8, s.Top - 4, l.Left - 8, s.Bottom);
  line(l.Left - 8, s.Bottom, l.Right + 8, s.Bottom);
  Text(l.Left - 8, s.Top - 8, LEFT_TEXT, BOTTOM_TEXT, WHITE, title);
  for (long v : {0L, s.Max / 2, s.Max})
    Text(l.Left - 12, s.Y(v), RIGHT_TEXT, CENTER_TEXT, LIGHTGRAY, std::to_string(v));
}

void YearLabels(const ChartLayout& l) {
  const int years = l.LastYear - l.FirstYear + 1;
  const int room = l.Right - l.Left + 1;
  // The step grows until the labels, at 40 pixels each, fit the width: 20 years in 385 pixels need
  // 800, then 400, then 240, so every third year is labelled. The last year may go without a
  // label.
  int step = 1;
  while (step < years && years / step * 40 > room) ++step;
  for (int year = l.FirstYear; year <= l.LastYear; year += step) {
    const int x = l.X(year);
    setcolor(LIGHTGRAY);
    line(x, l.Planets.Bottom, x, l.Planets.Bottom + 3);
    Text(x, l.Planets.Bottom + 8, CENTER_TEXT, TOP_TEXT, LIGHTGRAY, std::to_string(year));
  }
}

const ChartScale& ScaleOf(const ChartLayout& l, const ChartSeries& s) {
  return s.Panel == ProductionPanel ? l.Production : l.Planets;
}

// A line joins two points only when their years follow one another: a year without a kept
// turn is a gap.
void Lines(const ChartLayout& l, const ChartSeries& s, const std::vector<int>& offsets) {
  setcolor(s.Color);
  setlinestyle(s.LineStyle, 0, s.Thickness);
  const ChartScale& scale = ScaleOf(l, s);
  // offsets[i] belongs to the segment that ends at point i; adding it to both ends keeps the
  // slope.
  for (std::size_t i = 1; i < s.Points.size(); ++i)
    if (s.Points[i].first == s.Points[i - 1].first + 1)
      line(l.X(s.Points[i - 1].first), scale.Y(s.Points[i - 1].second) + offsets[i],
           l.X(s.Points[i].first), scale.Y(s.Points[i].second) + offsets[i]);
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
}

void Marks(const ChartLayout& l, const ChartSeries& s, const std::vector<int>& columns) {
  setfillstyle(SOLID_FILL, s.Color);
  const ChartScale& scale = ScaleOf(l, s);
  for (std::size_t i = 0; i < s.Points.size(); ++i) {
    const int x = columns[i], y = scale.Y(s.Points[i].second);
    // The square is five pixels wide, so marks moved apart by a MarkStep of 6 keep one pixel
    // between them.
    bar(x - 2, y - 2, x + 2, y + 2);
  }
}

void Legend(const ChartLayout& l, const std::vector<ChartSeries>& series) {
  int y = l.LegendTop;
  Text(l.LegendX, y, LEFT_TEXT, TOP_TEXT, WHITE, "Legend:");
  // The player's own lines first, as they matter most.
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < series.size(); ++i) {
      // Relies on ChartSeriesOf putting the player's three lines last; adding 3 to i avoids an
      // unsigned subtraction that would wrap with fewer series.
      const bool own = i + 3 >= series.size();
      if (own != (pass == 0)) continue;
      y += l.LegendRow;
      // Entries that would run off the bottom are dropped: at a height of 480 the last row is 464,
      // which leaves room for 36.
      if (y > l.Height - l.LegendRow) return;
      const ChartSeries& s = series[i];
      setcolor(s.Color);
      setlinestyle(s.LineStyle, 0, s.Thickness);
      line(l.LegendX, y + 4, l.LegendX + 20, y + 4);
      setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
      Text(l.LegendX + 26, y, LEFT_TEXT, TOP_TEXT, s.Color, s.Label);
    }
}

}  // namespace

void DrawHistoryChart(const TurnHistory& history) {
  const int width = getmaxx() + 1, height = getmaxy() + 1;
  setviewport(0, 0, width - 1, height - 1, 1);
  setbkcolor(BLACK);
  clearviewport();
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  Text(width / 2, 6, CENTER_TEXT, TOP_TEXT, WHITE, "Your Empire over the Years");
  // Drawn before the check for no years, so it also shows on an otherwise empty chart.
  if (!history.LeftOut.empty()) {
    std::string years;
    for (int year : history.LeftOut) years += (years.empty() ? "" : ", ") + std::to_string(year);
    Text(width / 2, 15, CENTER_TEXT, TOP_TEXT, LIGHTRED,
         "Left out, unreadable or of another game: " + years);
  }
  if (history.Years.empty()) {
    Text(width / 2, height / 2, CENTER_TEXT, CENTER_TEXT, WHITE, "No turns kept yet.");
    return;
  }
  const ChartLayout l = LayOutChart(history, width, height);
  const std::vector<ChartSeries> series = ChartSeriesOf(history);
  Axes(l, l.Production, "Production");
  Axes(l, l.Planets, "Planets");
  YearLabels(l);
  const std::vector<std::vector<int>> offsets = LineOffsets(l, series);
  for (std::size_t i = 0; i < series.size(); ++i) Lines(l, series[i], offsets[i]);
  const std::vector<std::vector<int>> columns = MarkColumns(l, series);
  for (std::size_t i = 0; i < series.size(); ++i) Marks(l, series[i], columns[i]);
  Legend(l, series);
}

bool WriteHistoryChartPng(const TurnHistory& history, const char* path, std::string* problem) {
  bgiplat::UseHeadless();
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  if (const int error = graphresult(); error != grOk) {
    *problem = grapherrormsg(error);
    return false;
  }
  DrawHistoryChart(history);
  // Cleared before the write and copied before closegraph, which may change it, so the reason
  // given belongs to the write.
  errno = 0;
  const bool written = bgiplat::WriteScreenshot(path);
  const int error = errno;
  closegraph();
  if (!written)
    *problem = std::string("cannot write ") + path +
               (error ? std::string(" (") + std::strerror(error) + ")" : std::string());
  return written;
}
