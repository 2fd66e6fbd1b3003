/*
 * Draws fleets or starbases over the map in one pass: chain those that share a sector, number the
 * head of each chain, then let the number strip list the groups. The chains must be built first,
 * since both the map numbers and the strip read them.
 */
#include "overlays.h"

#include <cstdio>

#include "chains.h"
#include "fleetcolor.h"
#include "graphics.h"
#include "layout.h"
#include "mapstate.h"
#include "mouse.h"
#include "numberstrip.h"
#include "plannerstate.h"
#include "zdcomm.h"

namespace {

void NumberStyle() {
  settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
  setusercharsize(1, 1, 1, 1);
  settextjustify(CENTER_TEXT, BOTTOM_TEXT);
}

// A number just above its sector's position.
void Number(int n, int x, int y, int color) {
  char text[8];
  std::snprintf(text, sizeof text, "%d", n);
  setcolor(color);
  outtextxy(x, y - 1, text);
}

}  // namespace

void AddFleet(int Mode, int Asset) {
  MapStatus = 3;
  ReturnFleet = 0;
  MoreFleet = 0;
  // A negative mode is replaced before it is stored, so LastFleetMode keeps a real mode for
  // NextStripPage.
  if (Mode < 0) Mode = LastFleetMode;
  LastFleetMode = Mode;
  mHide();
  settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
  setviewport(0, 0, MapWidth, MaxY, 1);
  ChainFleets(Mode);
  NumberStyle();
  for (int f = 1; f <= NumFleets; ++f) {
    if (Fleets[f].XCord == 0) continue;
    int x, y;
    const int cell = GetFleetGrid(f, Mode, &x, &y);
    if (cell < 0) continue;
    // Tested before the chain head check, so the pointer also finds a fleet whose own number is
    // not drawn.
    if (f == Asset) mMove(x, y);
    if (HeadsChain(cell, f)) Number(f, x, y, GetFleetColor(f));
  }
  AddFleetNum(Mode);
  mShow();
}

void AddStarbase(int Mode, int Asset) {
  MapStatus = 4;
  ReturnFleet = 0;
  MoreFleet = 0;
  mHide();
  settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
  setviewport(0, 0, MapWidth, MaxY, 1);
  // Starbase chains go through the same FleetLink that the fleet strip reads, so they must be
  // rebuilt on each switch of overlay.
  ChainStarbases(Mode);
  NumberStyle();
  for (int s = 1; s <= NumStarbases; ++s) {
    if (Starbases[s].XCord == 0) continue;
    int x, y;
    const int cell = GetStarbaseGrid(s, Mode, &x, &y);
    if (cell < 0) continue;
    if (s == Asset) mMove(x, y);
    if (HeadsChain(cell, s)) Number(s, x, y, WHITE);
  }
  AddStarbaseNum(Mode);
  mShow();
}
