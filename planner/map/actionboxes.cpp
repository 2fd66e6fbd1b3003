/*
 * Draws the map's block of labelled boxes and supplies the label texts. InitActionBoxes builds the
 * BOX grid and then has CreateActionIcon write each label. View and NumActionBoxes must be set
 * before that, because they decide the wording and the size of the grid. The block is shared
 * through ActionBox, which is null while no block exists.
 */
#include "actionboxes.h"

#include "graphics.h"
#include "layout.h"
#include "mapstate.h"
#include "mouse.h"

BOX* ActionBox = nullptr;
int NumActionBoxes = 14;
int ActionBoxColor = LIGHTRED;
int ActionTextColor = YELLOW;

namespace {

const char* const Labels[10][2] = {
    {"Planets", "Only"},     {"Planet", "Names"},       {"Current", "Production"},
    {"Maximum", "Production"}, {"Fleet", "Location"},   {"Fleet", "Destination"},
    {"Starbase", "Location"}, {"Starbase", "Destination"}, {"Describe", "Planet"},
    {"Describe", "Fleet"}};

}  // namespace

const char* ActionLabel(int Box, int Line) {
  struct Label {
    const char* line1;
    const char* line2;
  };
  static const Label BuildOrder{"Build", "Order"}, FleetOrder{"Fleet", "Order"},
      ReturnCoordinates{"Return", "Coordinates"}, ReturnFleetNo{"Return", "Fleet No."},
      Return{"Return", ""};
  // Plain Return serves boxes 12 and up and the views not named for boxes 10 and 11: box 10 reads
  // Return Coordinates in view 4, but Return in view 3.
  Label label = Return;
  if (Box >= 0 && Box < 10)
    label = {Labels[Box][0], Labels[Box][1]};
  else if (Box == 10)
    label = View == 1 ? BuildOrder : View == 2 || View == 4 ? ReturnCoordinates : Return;
  else if (Box == 11)
    label = View == 1 ? FleetOrder : View == 2 ? ReturnFleetNo : Return;
  return Line == 1 ? label.line1 : label.line2;
}

void InitActionBoxes() {
  viewporttype saved;
  getviewsettings(&saved);
  setviewport(0, 0, MaxX, MaxY, 1);
  // The old block must go before the new one is built, since its destructor clears its area of the
  // screen.
  delete ActionBox;
  if (EGAMode) {
    // Two rows: 14 boxes give 7 across, and a screen 640 pixels wide makes each 640 / 7 = 91
    // pixels wide.
    const int across = NumActionBoxes / 2;
    ActionBox = new BOX(across, 2, (MaxX + 1) / across, 24, 0, 0, ActionBoxColor);
  } else {
    ActionBox = new BOX(2, NumActionBoxes / 2, (MaxX - MapWidth) / 2, 26, MapWidth + 1, 0,
                        ActionBoxColor);
  }
  for (int k = 0; k < ActionBox->Number; ++k) CreateActionIcon(k);
  setviewport(saved.left, saved.top, saved.right, saved.bottom, saved.clip);
}

void DestroyActionBoxes() {
  delete ActionBox;
  ActionBox = nullptr;
}

// Both lines centred on the box, half a letter and a pixel above and below its middle.
void CreateActionIcon(int Box) {
  mHide();
  settextjustify(CENTER_TEXT, CENTER_TEXT);
  setcolor(ActionTextColor);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  // These are screen coordinates, so the viewport has to cover the whole screen when this is
  // called.
  const int x = ActionBox->MidX(Box), y = ActionBox->MidY(Box);
  const int t = textheight("T") / 2 + 1;
  outtextxy(x, y - t, ActionLabel(Box, 1));
  const char* second = ActionLabel(Box, 2);
  if (*second) outtextxy(x, y + t, second);
  mShow();
}
