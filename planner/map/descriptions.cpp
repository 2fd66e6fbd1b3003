/*
 * Builds the map's answers as lines of text and shows them. The description functions only read
 * the planner's records and return strings; the Describe functions pass these to ShowMessage with
 * a colour. GetInfo instead draws its line straight into the number strip.
 */
#include "descriptions.h"

#include <cstdio>
#include <cstdlib>

#include "fleetcolor.h"
#include "fleetlisting.h"
#include "graphics.h"
#include "layout.h"
#include "mapstate.h"
#include "messages.h"
#include "owners.h"
#include "plannerstate.h"
#include "zdcomm.h"

namespace {

template <typename... Args>
std::string Format(const char* format, Args... args) {
  // Longer text is cut to 99 characters and the closing zero.
  char Text[100];
  std::snprintf(Text, sizeof Text, format, args...);
  return Text;
}

// A record's text field, never read past its size.
template <std::size_t N>
std::string Field(const char (&field)[N]) {
  // A name that fills its whole field has no closing zero, so the size ends the scan too.
  std::size_t n = 0;
  while (n < N && field[n]) ++n;
  return std::string(field, n);
}

}  // namespace

std::vector<std::string> PlanetDescription(int Planet) {
  const PLANETS& p = Planets[Planet];
  return {Format("Planet: %s", Field(p.Name).c_str()),
          Format("In: %d,%d  Owner: %s", p.XCord, p.YCord, Field(p.Owner).c_str()),
          Format("Cur Prod:%3d  Max:%3d", p.CurrProd, p.MaxProd),
          Format("Stored:  %3d  SB: %s", p.StoredPts, p.Starbase != 0 ? "Yes" : " No"),
          Format("Armies:  %3d  Bat:%3d", p.Armies, p.GrBats)};
}

std::vector<std::string> FleetDescription(int Fleet) {
  const FLEETS& f = Fleets[Fleet];
  char mission[32];
  BuildMissionText(mission, Fleet);
  std::vector<std::string> lines = {Format("Fleet %d:", Fleet),
                                    Format("In sector %d,%d", f.XCord, f.YCord), mission,
                                    Format("ROE%2d Speed%2d Time%2d", f.ROE, f.Speed, f.ETA)};
  // The units follow one another from the ETACs down to the full transports; an entry that
  // would pass the screen's right edge starts the next line.
  MessageFont();
  // MsgLine starts later lines one blank in, so the running width starts there as well. Widths
  // depend on the text style, hence the font is set before measuring.
  const int indent = textwidth(" ");
  std::string units;
  int x = indent;
  for (int kind = MaxUnits - 1; kind >= 0; --kind) {
    if (f.Units[kind] == 0) continue;
    const std::string entry = Format("%s=%d  ", UnitText[kind], f.Units[kind]);
    const int width = textwidth(entry.c_str());
    // The message area starts at MapWidth + 1, so the sum is the entry's right end on the screen.
    // With MapWidth 448, MaxX 639, an indent of 8 and entries 48 wide, the ends are 505, 553, 601
    // and 649; the fourth entry starts a new line.
    if (x + MapWidth + width + 1 > MaxX) {
      lines.push_back(units);
      units.clear();
      x = indent;
    }
    units += entry;
    x += width;
  }
  // The last, partly filled line; a fleet without units adds none.
  if (!units.empty()) lines.push_back(units);
  return lines;
}

std::vector<std::string> DistanceDescription() {
  // From 3,4 to 5,9 the distance is 2 + 5 = 7.
  return {"The distance between", Format("location %d,%d and", LastX, LastY),
          Format("location %d,%d is %d.", ReturnX, ReturnY,
                 std::abs(LastX - ReturnX) + std::abs(LastY - ReturnY))};
}

std::string MouseInformation(const mInfo& info) {
  static const char* const TypeName[] = {"Invalid", "Bus", "Serial", "InPort", "PS/2", "HP"};
  // A type outside 1 to 5 becomes entry 0, "Invalid", so the table is not read past its ends.
  const int type = info.Type >= 1 && info.Type <= 5 ? info.Type : 0;
  return Format("Mouse Type: %s   Software Version: %d.%d   IRQ Number: %d", TypeName[type],
                info.MajorVers, info.MinorVers, info.Irq);
}

void DescribePlanet(int Planet) {
  ShowMessage(PlanetDescription(Planet), PlanetColor[OwnerIndex(Planets[Planet].Owner)]);
}

void DescribeFleet(int Fleet) { ShowMessage(FleetDescription(Fleet), GetFleetColor(Fleet)); }

void DescribeDistance() { ShowMessage(DistanceDescription(), WHITE); }

// The fleet strip's hit list stays: clicks there still pick the fleets listed before.
void GetInfo() {
  const std::string line = MouseInformation(*mInformation());
  mHide();
  setcolor(WHITE);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  settextjustify(LEFT_TEXT, TOP_TEXT);
  // The viewport limits the clearing to the strip and makes 10, 10 count from its corner.
  setviewport(0, FleetNumTop, FleetNumRight, MaxY, 1);
  clearviewport();
  outtextxy(10, 10, line.c_str());
  mShow();
}
