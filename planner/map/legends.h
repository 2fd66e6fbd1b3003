// The two legends at the right of the map, which double as filters: the planet owners with
// their symbols, and the six fleet content colours.
#pragma once

extern int OwnerEmpires;  // empires listed: 25, 16, 9 or 4 for MaxCord 45, 36, 27 or other
extern int OwnerCol;      // entries per row
extern int OwnerLines;    // rows, the title included
extern int OwnerWidth, OwnerHeight, OwnerTop;
extern int FleetTop, FleetHeight;

constexpr int NumFleetColors = 6;
extern const int FleetColor[NumFleetColors];
extern const char* const FleetLegendLine[NumFleetColors];

void InitOwnerLegend();
void InitFleetLegend();

// What a click in a legend chose. The owner legend: -1 its title line, the entry index, or
// -2 below or beside every entry. The fleet legend likewise by row.
constexpr int LegendTitle = -1, LegendNothing = -2;
int OwnerLegendHit(int mouseX, int mouseY);
int FleetLegendHit(int mouseY);

// A white "*" at the entry's top left.
void MarkOwnerEntry(int Entry);
void MarkFleetRow(int Row);
