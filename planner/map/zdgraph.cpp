#include "zdgraph.h"

#include <cstdio>

#include "actionboxes.h"
#include "conio.h"
#include "descriptions.h"
#include "dispatch.h"
#include "filters.h"
#include "graphics.h"
#include "grids.h"
#include "layout.h"
#include "legends.h"
#include "mapstate.h"
#include "maprun.h"
#include "mouse.h"
#include "overlays.h"
#include "planets.h"
#include "plannerstate.h"

const char* MapProblem = nullptr;

namespace {

void StartPicture() {
  if (View == 3) {
    DrawMap(Asset);
    DescribePlanet(Asset);
    return;
  }
  DrawMap(0);
  if (View == 4) {
    AddStarbase(1, Asset);
  } else if (View == 2) {
    AddFleet(1, Asset);
    DescribeFleet(Asset);
  }
}

// The terminal has too little room for the map: the size it needs, for the box.
void TerminalTooSmall() {
  static char problem[120];
  int columns = 0, rows = 0;
  terminalneeds(&columns, &rows);
  std::snprintf(problem, sizeof problem,
                "The galaxy map needs a terminal of %d columns and %d rows.", columns, rows);
  MapProblem = problem;
}

}  // namespace

bool MapRunStart() {
  ReturnX = ReturnY = ReturnFleet = 0;
  ReturnPlanet = 0;
  MapProblem = nullptr;
  setwindowtitle("Zephran Dominion Helper: Galaxy Map");
  GraphOn = Graphinit();
  if (!GraphOn && errcode == grTerminalTooSmall) {
    TerminalTooSmall();
    return false;
  }
  if (!GraphOn) {
    MapProblem = "Unable to initialize graphics system";
    return false;
  }
  // The terminal stays the player's too: it says where the map went.
  if (getgraphscreen() == GRAPH_WINDOW) {
    clrscr();
    cputs("The galaxy map is open in its own window. Esc there returns here.\r\n");
    std::fflush(stdout);
  }
  GraphMode = getgraphmode();
  getaspectratio(&AspectX, &AspectY);
  MaxX = getmaxx();
  MaxY = getmaxy();

  MouseOn = Mouseinit(0) != nullptr;
  if (!MouseOn) {
    std::printf("Unable to initialize mouse port\n");
    std::fflush(stdout);
  }
  mHide();
  mView(0, 0, MaxX, MaxY);
  setviewport(0, 0, MaxX, MaxY, 1);
  clearviewport();
  setbkcolor(BLACK);
  settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
  setusercharsize(1, 1, 1, 1);

  MapLayout(textheight("T"));
  // A terminal that reports the mouse by cell must show every sector at least a cell large.
  if (setpointergrain(DeltaX, DeltaY) == grTerminalTooSmall) {
    MapRunEnd();
    TerminalTooSmall();
    return false;
  }
  if (EGAMode) setaspectratio(AspectX, AspectX);  // circles without aspect correction

  NumActionBoxes = View == 3 || View == 4 ? 12 : 14;
  InitActionBoxes();
  if (!InitGrids()) {
    DestroyActionBoxes();
    MapRunEnd();
    MapProblem = "Not enough memory for the galaxy map.";
    return false;
  }
  InitOwnerLegend();
  InitFleetLegend();
  ClearFilters();

  mMove(ActionBox->Right - ActionBox->Width / 2, ActionBox->Bottom - ActionBox->Height / 2);
  StartPicture();

  // Clicks made before the map was there do not count.
  mView(0, 0, MaxX, MaxY);
  mReleased(0);
  mReleased(1);
  mShow();
  return true;
}

void Process() {
  ReturnPlanet = ReturnFleet = ReturnX = ReturnY = ReturnOn = 0;
  for (;;) {
    // Without a mouse there is nothing to ask: the keyboard alone works the map.
    for (int button = 0; MouseOn && button < 2; ++button) {
      const locRec* release = mReleased(button);
      if (release->opCount == 0) continue;
      MouseX = release->column;
      MouseY = release->row;
      MouseActivity();
    }
    if (ReturnOn) break;
    if (kbhit()) KeyActivity(getch());
  }
  MapRunRelease();
}

void MapRunRelease() {
  ReleaseGrids();
  DestroyActionBoxes();
}

void MapRunEnd() {
  mHide();
  mRatio(8, 16);
  mView(0, 0, MaxX, MaxY);
  mSoftReset();
  closegraph();
}

void ZDGraph(int view, int asset) {
  View = view;
  Asset = asset;
  if (!MapRunStart()) return;
  Process();
  MapRunEnd();
}
