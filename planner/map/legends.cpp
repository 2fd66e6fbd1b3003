/*
 * Draws the owner and fleet legends, finds the entry under a click and stars the chosen one.
 * Drawing, hit tests and stars share the same positions, so a change to the spacing must reach all
 * three. InitOwnerLegend has to run before InitFleetLegend, which is placed above OwnerTop, and
 * both need the finished map layout.
 */
#include "legends.h"

#include "graphics.h"
#include "layout.h"
#include "mouse.h"
#include "owners.h"
#include "planets.h"

int OwnerEmpires = 0, OwnerCol = 3, OwnerLines = 0;
int OwnerWidth = 0, OwnerHeight = 12, OwnerTop = 0;
int FleetTop = 0, FleetHeight = 0;

const int FleetColor[NumFleetColors] = {YELLOW, LIGHTGREEN, LIGHTRED, LIGHTMAGENTA, LIGHTCYAN,
                                        WHITE};
const char* const FleetLegendLine[NumFleetColors] = {
    " Scouts only.",        " ETACs and any.",        " Battleships and any.",
    " Cruisers and other.", " Destroyers and other.", " Transports only."};

namespace {

void LegendText() {
  setcolor(WHITE);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  settextjustify(LEFT_TEXT, TOP_TEXT);
}

// With three entries per row, entry 7 stands in column 1; EntryY puts it at 3 * 12 = 36, one row
// being taken by the title.
int EntryX(int Entry) { return (Entry % OwnerCol) * OwnerWidth; }
int EntryY(int Entry) { return (Entry / OwnerCol + 1) * OwnerHeight; }

}  // namespace

void InitOwnerLegend() {
  OwnerEmpires = MaxCord == 45 ? 25 : MaxCord == 36 ? 16 : MaxCord == 27 ? 9 : 4;
  OwnerCol = 3;
  // The list runs from 0 to OwnerEmpires + 1, two entries more than the empires. For 25 empires,
  // 27 entries fill 9 rows, and the title makes 10: (25 + 3 + 1) / 3 + 1.
  OwnerLines = (OwnerEmpires + OwnerCol + 1) / OwnerCol + 1;
  OwnerWidth = (MaxX - MapWidth - DeltaX / 2 - 1) / OwnerCol + 4;
  OwnerHeight = 12;
  OwnerTop = MapHeight + MapTop - 1 - OwnerHeight * OwnerLines;
  if (MaxCord == 45) OwnerTop += DeltaY / 2;

  mHide();
  setviewport(MapWidth + 1, OwnerTop, MaxX, MaxY, 1);
  clearviewport();
  LegendText();
  outtext("Planet Owner Legend:");
  for (int i = 0; i <= OwnerEmpires + 1; ++i) {
    moveto(EntryX(i), EntryY(i));
    DrawPlanet(EntryX(i) + 12, EntryY(i) + 3, i);
    moverel(25, 0);
    outtext(OwnerId[i]);  // in the owner's colour, which the symbol has set
  }
  mShow();
}

void InitFleetLegend() {
  mHide();
  LegendText();
  FleetHeight = textheight("T") + 2;
  // Title and six colours take seven rows; the eighth leaves a gap above the owner legend.
  FleetTop = OwnerTop - 8 * FleetHeight;
  setviewport(MapWidth + 1, FleetTop, MaxX, OwnerTop - 1, 1);
  clearviewport();
  outtext("Fleet Content Legend:");
  for (int row = 0; row < NumFleetColors; ++row) {
    setcolor(FleetColor[row]);
    // Each row goes one FleetHeight below the last, so row 2 stands at 3 * FleetHeight, where
    // MarkFleetRow puts its star.
    moveto(0, gety() + FleetHeight);
    outtext(FleetLegendLine[row]);
  }
  mShow();
}

// Tests only right and lower edges, which works because entries are tried in reading order and
// earlier ones have already failed. With OwnerWidth 56, a click 70 right of MapWidth and 30 below
// OwnerTop fails entries 0 to 3 and hits entry 4, as 70 < 112 and 30 < 33.
int OwnerLegendHit(int mouseX, int mouseY) {
  if (mouseY < OwnerTop + OwnerHeight - 3) return LegendTitle;
  for (int i = 0; i <= OwnerEmpires + 1; ++i)
    if (mouseX < MapWidth + (i % OwnerCol + 1) * OwnerWidth &&
        mouseY < OwnerTop + (i / OwnerCol + 2) * OwnerHeight - 3)
      return i;
  return LegendNothing;
}

int FleetLegendHit(int mouseY) {
  if (mouseY < FleetTop + FleetHeight - 3) return LegendTitle;
  for (int row = 0; row < NumFleetColors; ++row)
    if (mouseY < FleetTop + (row + 2) * FleetHeight - 3) return row;
  return LegendNothing;
}

void MarkOwnerEntry(int Entry) {
  mHide();
  setviewport(MapWidth + 1, OwnerTop, MaxX, MaxY, 1);
  LegendText();
  outtextxy(EntryX(Entry), EntryY(Entry), "*");
  mShow();
}

void MarkFleetRow(int Row) {
  mHide();
  setviewport(MapWidth + 1, FleetTop, MaxX, OwnerTop - 1, 1);
  LegendText();
  outtextxy(0, (Row + 1) * FleetHeight, "*");
  mShow();
}
