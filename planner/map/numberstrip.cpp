#include "numberstrip.h"

#include <algorithm>
#include <cstdio>

#include "chains.h"
#include "fleetcolor.h"
#include "graphics.h"
#include "layout.h"
#include "mouse.h"
#include "zdcomm.h"

int MoreFleet = 0;
int LastFleetMode = 0;
int StarbaseStrip = 0;
int FleetNumIndex = 0;
int FleetNumX[MaxFleetNums], FleetNumY[MaxFleetNums], FleetNum[MaxFleetNums];

namespace {

int GroupHead = 0;  // the first of the group being written
int StripMode = 0;  // the mode of the last starbase strip, for its next page

void StripFont() { settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE); }

// The strip's area cleared and the writing position at its top left; returns the group to
// begin with.
int StartStrip() {
  FleetNumTop = std::min(MaxY - 3 * textheight("T"), MapTop + MapHeight + DeltaY / 2);
  FleetNumRight = MaxX;
  StripFont();
  setviewport(0, FleetNumTop, FleetNumRight, MaxY, 1);
  clearviewport();
  FleetNumIndex = 0;
  const int first = std::max(MoreFleet, 1);
  MoreFleet = 0;
  settextjustify(LEFT_TEXT, TOP_TEXT);
  moveto(0, 0);
  return first;
}

void Entry(const char* format, int n, int color) {
  char Text[12];
  std::snprintf(Text, sizeof Text, format, n);
  setcolor(color);
  PrintFleetNum(Text, n);
}

// A group: its head with "+", the rest of its chain, and the full stop.
template <typename Color>
void Group(int head, Color color) {
  GroupHead = head;
  Entry("%d+", head, color(head));
  for (int g = FleetLink[head]; g != 0; g = FleetLink[g]) Entry(" %d", g, color(g));
  if (MoreFleet == 0) outtext(".   ");
}

}  // namespace

void PrintFleetNum(const char* Text, int FleetPtr) {
  if (MoreFleet != 0) return;
  const int x = getx(), y = gety();
  // Near the end of the last line: the rest waits for the next page.
  if (x + textwidth("Text") + textwidth("More") > FleetNumRight &&
      y + textheight("More") * 3 / 2 > MaxY - FleetNumTop) {
    MoreFleet = GroupHead;
    setcolor(LIGHTGRAY);
    settextjustify(RIGHT_TEXT, TOP_TEXT);
    outtextxy(MaxX, y, "More");
    settextjustify(LEFT_TEXT, TOP_TEXT);
    return;
  }
  if (x + textwidth(Text) > FleetNumRight) moveto(0, y + textheight(Text));
  outtext(Text);
  if (FleetNumIndex < MaxFleetNums) {
    FleetNumX[FleetNumIndex] = getx();
    FleetNumY[FleetNumIndex] = gety() + textheight(Text) + FleetNumTop;
    FleetNum[FleetNumIndex] = FleetPtr;
    ++FleetNumIndex;
  }
}

void AddFleetNum(int Mode) {
  mHide();
  StarbaseStrip = 0;
  for (int f = StartStrip(); f <= NumFleets; ++f) {
    if (Fleets[f].XCord == 0) continue;
    int x, y;
    if (!HeadsChain(GetFleetGrid(f, Mode, &x, &y), f) || FleetLink[f] == 0) continue;
    Group(f, GetFleetColor);
  }
  mShow();
}

void AddStarbaseNum(int Mode) {
  mHide();
  StarbaseStrip = 1;
  StripMode = Mode;
  for (int s = StartStrip(); s <= NumStarbases; ++s) {
    if (Starbases[s].XCord == 0) continue;
    int x, y;
    if (!HeadsChain(GetStarbaseGrid(s, Mode, &x, &y), s) || FleetLink[s] == 0) continue;
    Group(s, [](int) { return WHITE; });
  }
  mShow();
}

void NextStripPage() {
  if (StarbaseStrip)
    AddStarbaseNum(StripMode);
  else
    AddFleetNum(LastFleetMode);
}

int StripHit(int mouseX, int mouseY) {
  for (int i = 0; i < FleetNumIndex; ++i)
    if (mouseX < FleetNumX[i] && mouseY < FleetNumY[i]) return FleetNum[i];
  return 0;
}

bool OnMoreMark(int mouseX, int mouseY) {
  if (MoreFleet == 0) return false;
  StripFont();  // the font the mark is written in
  return mouseX > MaxX - textwidth("More") && mouseY >= MaxY - textheight("More");
}
