/*
 * Turns the kept years into pixel positions and styled lines, without drawing anything.
 * ChartSeriesOf collects the points of each owner and puts the player's three lines at the end;
 * LayOutChart fixes the panels and picks their top values with NiceMax. MarkColumns and
 * LineOffsets then map the points through X and Y and shift what would cover an earlier mark or
 * segment. Their results are indexed like the series they were given, so the series must not be
 * reordered in between. Years must run oldest first: the year range, the newest name and the
 * joining of points rest on it.
 */
#include "chartlayout.h"

#include <algorithm>

#include "colors.h"
#include "graphics.h"
#include "owners.h"

int ChartScale::Y(long value) const {
  const long span = Bottom - Top;
  // Adding Max / 2 rounds to the nearest pixel, and rows grow downwards, hence the subtraction.
  // With Top 40, Bottom 226 and Max 200, a value of 50 gives (9300 + 100) / 200 = 47, so row 179.
  // Max must not be 0.
  return Bottom - static_cast<int>((value * span + Max / 2) / Max);
}

int ChartLayout::X(int year) const {
  // A single year would divide by zero below, so it stands in the middle.
  if (LastYear == FirstYear) return (Left + Right) / 2;
  // Years 3001 to 3005 between columns 64 and 448 stand 96 pixels apart.
  return Left + (year - FirstYear) * (Right - Left) / (LastYear - FirstYear);
}

long NiceMax(long value) {
  // A value of 130 passes 1, 2, 5, 10, 20, 50 and 100 and stops at 200; 0 or less gives 1, so the
  // result can be divided by.
  for (long power = 1;; power *= 10)
    for (long step : {1L, 2L, 5L})
      if (step * power >= value) return step * power;
}

namespace {

constexpr int TitleRows = 24;    // the title above the panels
constexpr int YearRows = 28;     // the year labels below them
constexpr int PanelGap = 28;     // between the panels: the lower panel's title
constexpr int LegendWidth = 168;

int OwnerColor(const std::string& owner) { return PlanetColor[OwnerIndex(owner.c_str())]; }

// Owners of one colour differ in the line: the map's symbol pattern chooses it.
int OwnerStyle(const std::string& owner) {
  static const int styles[] = {SOLID_LINE, DASHED_LINE, DOTTED_LINE, CENTER_LINE, SOLID_LINE};
  // The remainder keeps the index within the five styles, of which the last repeats the solid
  // line.
  return styles[PlanetPattern[OwnerIndex(owner.c_str())] % 5];
}

}  // namespace

ChartLayout LayOutChart(const TurnHistory& history, int width, int height) {
  ChartLayout l;
  l.Width = width;
  l.Height = height;
  l.Left = 64;
  l.Right = width - LegendWidth - 24;
  l.LegendX = width - LegendWidth;
  l.LegendTop = TitleRows + 8;
  if (!history.Years.empty()) {
    l.FirstYear = history.Years.front().Year;
    l.LastYear = history.Years.back().Year;
  }
  // What the title, labels, gap and margins leave is halved: a height of 480 leaves 372, so the
  // panels span rows 40 to 226 and 254 to 440.
  const int panels = height - TitleRows - YearRows - PanelGap - 28;
  l.Production.Top = TitleRows + 16;
  l.Production.Bottom = l.Production.Top + panels / 2;
  l.Planets.Top = l.Production.Bottom + PanelGap;
  l.Planets.Bottom = l.Planets.Top + panels / 2;
  // Starting from 1 keeps both scales usable when there are no years or the figures are all 0.
  long prod = 1, planets = 1;
  for (const KeptYear& y : history.Years) {
    prod = std::max({prod, y.Own.CurrProd, y.Own.MaxProd});
    planets = std::max<long>(planets, y.Own.Planets);
    for (const OwnerFigures& o : y.Others) planets = std::max<long>(planets, o.Planets);
  }
  l.Production.Max = NiceMax(prod);
  l.Planets.Max = NiceMax(planets);
  return l;
}

std::vector<std::vector<int>> MarkColumns(const ChartLayout& layout,
                                          const std::vector<ChartSeries>& series) {
  std::vector<std::vector<int>> columns;
  std::vector<std::pair<int, int>> taken;  // (column, row) of the marks so far
  for (const ChartSeries& s : series) {
    const ChartScale& scale = s.Panel == ProductionPanel ? layout.Production : layout.Planets;
    std::vector<int> xs;
    for (const auto& [year, value] : s.Points) {
      const int x = layout.X(year), y = scale.Y(value);
      // Marks are counted by their true pixel, not the shifted one, so a third mark on the same
      // spot moves 12 pixels.
      const auto before = std::count(taken.begin(), taken.end(), std::make_pair(x, y));
      taken.push_back({x, y});
      xs.push_back(x + MarkStep * static_cast<int>(before));
    }
    columns.push_back(std::move(xs));
  }
  return columns;
}

std::vector<std::vector<int>> LineOffsets(const ChartLayout& layout,
                                          const std::vector<ChartSeries>& series) {
  std::vector<std::vector<int>> offsets(series.size());
  struct Segment {
    ChartPanel panel;
    int x1, y1, x2, y2;
    bool operator==(const Segment&) const = default;
  };
  std::vector<Segment> taken;
  // The player's own lines are the last three and claim their places first.
  std::vector<std::size_t> order;
  // Guards the unsigned subtraction: with fewer than three series, all of them go into the first
  // loop.
  const std::size_t own = series.size() >= 3 ? series.size() - 3 : 0;
  for (std::size_t i = own; i < series.size(); ++i) order.push_back(i);
  for (std::size_t i = 0; i < own; ++i) order.push_back(i);
  for (const std::size_t i : order) {
    const ChartSeries& s = series[i];
    const ChartScale& scale = s.Panel == ProductionPanel ? layout.Production : layout.Planets;
    offsets[i].assign(s.Points.size(), 0);
    for (std::size_t k = 1; k < s.Points.size(); ++k) {
      const auto& [year1, value1] = s.Points[k - 1];
      const auto& [year2, value2] = s.Points[k];
      if (year2 != year1 + 1) continue;  // a gap: no segment
      const Segment seg{s.Panel, layout.X(year1), scale.Y(value1), layout.X(year2),
                        scale.Y(value2)};
      // Pixels are compared, not values, so figures that differ but round to the same rows are
      // parted too.
      offsets[i][k] = LineStep * static_cast<int>(std::count(taken.begin(), taken.end(), seg));
      taken.push_back(seg);
    }
  }
  return offsets;
}

std::string OwnerLabel(const std::string& owner, const std::string& name, std::size_t width) {
  const std::string label = owner + (name.empty() ? " planets" : " " + name);
  return label.substr(0, width);
}

std::vector<ChartSeries> ChartSeriesOf(const TurnHistory& history) {
  std::vector<ChartSeries> series;
  // Every other owner seen in any year, by empire number.
  std::vector<OwnerFigures> owners;
  for (const KeptYear& y : history.Years)
    for (const OwnerFigures& o : y.Others)
      if (std::none_of(owners.begin(), owners.end(),
                       [&](const OwnerFigures& k) { return k.Owner == o.Owner; }))
        owners.push_back(o);
  std::sort(owners.begin(), owners.end(), [](const OwnerFigures& a, const OwnerFigures& b) {
    return a.OwnerSort != b.OwnerSort ? a.OwnerSort < b.OwnerSort : a.Owner < b.Owner;
  });
  for (const OwnerFigures& o : owners) {
    std::string name;  // from the newest year whose report names the empire
    for (const KeptYear& y : history.Years)
      for (const OwnerFigures& k : y.Others)
        if (k.Owner == o.Owner && !k.Name.empty()) name = k.Name;
    ChartSeries s{OwnerLabel(o.Owner, name, LegendChars), OwnerColor(o.Owner),
                  OwnerStyle(o.Owner), NORM_WIDTH, PlanetsPanel, {}};
    for (const KeptYear& y : history.Years)
      for (const OwnerFigures& k : y.Others)
        if (k.Owner == o.Owner) s.Points.push_back({y.Year, k.Planets});
    series.push_back(std::move(s));
  }
  // Without years there is no newest one to take the player's id from.
  if (history.Years.empty()) return series;
  const std::string own = history.Years.back().OwnerId;
  ChartSeries maxProd{"Max. production", WHITE, DASHED_LINE, NORM_WIDTH, ProductionPanel, {}};
  ChartSeries prod{"Production", YELLOW, SOLID_LINE, THICK_WIDTH, ProductionPanel, {}};
  ChartSeries planets{"Your planets (" + own + ")", OwnerColor(own), OwnerStyle(own),
                      THICK_WIDTH, PlanetsPanel, {}};
  for (const KeptYear& y : history.Years) {
    maxProd.Points.push_back({y.Year, y.Own.MaxProd});
    prod.Points.push_back({y.Year, y.Own.CurrProd});
    planets.Points.push_back({y.Year, y.Own.Planets});
  }
  series.push_back(std::move(maxProd));
  series.push_back(std::move(prod));
  series.push_back(std::move(planets));
  return series;
}
