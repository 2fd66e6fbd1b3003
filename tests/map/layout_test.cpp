// The layout of both screens for every galaxy size, and the sector a click belongs to.
#include "galaxy.h"
#include "legends.h"
#include "mapfixture.h"
#include "mouse.h"

namespace {

using zdtest::MapTest;

struct LayoutCase {
  const char* screen;  // "vga", "ega" (the EGA mode switch) or "herc"
  int size;
  int deltaX, deltaY, mapWidth, mapHeight, mapTop, egaMode, ownerTop;
};

// Worked by hand from the screen (h = 8 for "T" in the small font) and the galaxy size.
const LayoutCase Layouts[] = {
    {"vga", 18, 24, 24, 456, 444, -8, 0, 399},  {"vga", 27, 16, 16, 448, 440, -5, 0, 374},
    {"vga", 36, 12, 12, 444, 438, -4, 0, 349},  {"vga", 45, 10, 10, 460, 455, -3, 0, 336},
    {"ega", 18, 23, 14, 437, 259, 47, 1, 269},  {"ega", 27, 16, 10, 448, 275, 47, 1, 261},
    {"ega", 36, 12, 7, 444, 255, 47, 1, 217},   {"ega", 45, 10, 6, 460, 273, 47, 1, 202},
    {"herc", 18, 28, 14, 532, 259, 47, 1, 269}, {"herc", 27, 19, 10, 532, 275, 47, 1, 261},
    {"herc", 36, 15, 7, 555, 255, 47, 1, 217},  {"herc", 45, 12, 6, 552, 273, 47, 1, 202},
};

class Layout : public MapTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layout, NumbersOfTheScreenAndTheGalaxy) {
  const LayoutCase& c = GetParam();
  zdtest::EmptyGalaxy(c.size);
  if (std::string(c.screen) == "herc") setenv("ZDH_GRAPHICS", "headless,herc", 1);
  EGAModeOn = std::string(c.screen) == "ega";
  Start(1);
  EXPECT_EQ(MaxCord, c.size);
  EXPECT_EQ(DeltaX, c.deltaX);
  EXPECT_EQ(DeltaY, c.deltaY);
  EXPECT_EQ(MapWidth, c.mapWidth);
  EXPECT_EQ(MapHeight, c.mapHeight);
  EXPECT_EQ(MapTop, c.mapTop);
  EXPECT_EQ(EGAMode, c.egaMode);
  EXPECT_EQ(FleetNumTop, MaxY - 24);
  EXPECT_EQ(FleetNumRight, MaxX);
  // The owner legend stands above the strip, half a sector lower in the largest galaxy.
  EXPECT_EQ(OwnerTop, c.ownerTop);
  EXPECT_EQ(FleetTop, c.ownerTop - 80);
  // The pointer waits in the middle of the last box.
  const locRec* at = mPos();
  EXPECT_EQ(at->column, ActionBox->Right - ActionBox->Width / 2);
  EXPECT_EQ(at->row, ActionBox->Bottom - ActionBox->Height / 2);
  if (c.egaMode) {  // circles drawn without aspect correction
    int xasp, yasp;
    getaspectratio(&xasp, &yasp);
    EXPECT_EQ(xasp, yasp);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryScreenAndSize, Layout, ::testing::ValuesIn(Layouts),
                         [](const auto& info) {
                           return std::string(info.param.screen) +
                                  std::to_string(info.param.size);
                         });

TEST_F(MapTest, TheBoxesStandRightOfTheMapOrAcrossTheTop) {
  zdtest::EmptyGalaxy(18);
  Start(1);
  EXPECT_EQ(ActionBox->NumberAcross, 2);
  EXPECT_EQ(ActionBox->NumberDown, 7);
  EXPECT_EQ(ActionBox->Left, MapWidth + 1);
  EXPECT_EQ(ActionBox->Top, 0);
  EXPECT_EQ(ActionBox->Width, (639 - 456) / 2);
  EXPECT_EQ(ActionBox->Height, 26);
  EXPECT_EQ(ActionBox->CursorIn(ActionBox->MidX(0), ActionBox->MidY(0), 0), 0);
  EXPECT_EQ(ActionBox->CursorIn(ActionBox->Left + ActionBox->Width + 1, 1, 0), 1);
  EXPECT_EQ(ActionBox->CursorIn(ActionBox->Left + 1, ActionBox->Bottom - 1, 0), 12);
  EXPECT_EQ(ActionBox->CursorIn(ActionBox->Right, ActionBox->Bottom, 0), 13);
  Stop();

  EGAModeOn = 1;
  Start(1);
  EXPECT_EQ(ActionBox->NumberAcross, 7);
  EXPECT_EQ(ActionBox->NumberDown, 2);
  EXPECT_EQ(ActionBox->Width, 640 / 7);
  EXPECT_EQ(ActionBox->Height, 24);
  for (int box = 0; box < 7; ++box)
    EXPECT_EQ(ActionBox->CursorIn(ActionBox->MidX(box), 5, 0), box);
  EXPECT_EQ(ActionBox->CursorIn(5, 30, 0), 7);
  EXPECT_LT(ActionBox->Bottom, MapTop + 1);  // the map is drawn below the boxes
}

TEST_F(MapTest, TheLastPixelColumnOfTheBlockBelongsToItsLastBox) {
  zdtest::EmptyGalaxy(27);
  Start(1);
  const int lastColumn = ActionBox->Left + ActionBox->Width * 2 - 1;
  EXPECT_EQ(ActionBox->CursorIn(lastColumn, 30, 0), 3);
  EXPECT_EQ(ActionBox->CursorIn(lastColumn + 1, 30, 0), -1);
  EXPECT_EQ(ActionBox->CursorIn(ActionBox->Left - 1, 30, 0), -1);
  EXPECT_EQ(ActionBox->CursorIn(ActionBox->Left, 26 * 7, 0), -1);  // below the last row
}

// DeltaX 24: column X takes the clicks from X * 24 - 12 up to X * 24 + 11.
TEST_F(MapTest, AClickBelongsToTheNearestSectorAcrossAnEvenDeltaX) {
  zdtest::EmptyGalaxy(18);
  Start(1);
  ASSERT_EQ(DeltaX, 24);
  for (int X = 1; X <= 18; ++X) {
    EXPECT_EQ(ClickColumn(X * 24 - 12), X - 1) << X;
    EXPECT_EQ(ClickColumn(X * 24 + 11), X - 1) << X;
    if (X > 1) {
      EXPECT_EQ(ClickColumn(X * 24 - 13), X - 2) << X;
    }
  }
  EXPECT_EQ(ClickColumn(0), 0);             // left of the first column
  EXPECT_EQ(ClickColumn(MapWidth - 1), 17); // right of the last
}

// Rows: a sector takes the clicks half a sector above and below its position; its fleet is
// found a third of a sector higher, where fleet numbers stand.
TEST_F(MapTest, AClickFindsAPlanetAtItsRowAndAFleetAThirdOfASectorHigher) {
  zdtest::EmptyGalaxy(18);
  Start(1);
  ASSERT_EQ(DeltaY, 24);
  const int Y = 9, y = SectorY(Y);
  const struct {
    int dy, planetY, fleetY;
  } cases[] = {{-13, 10, 9}, {-12, 9, 9}, {-20, 10, 9}, {-21, 10, 10},
               {3, 9, 9},    {4, 9, 8},   {11, 9, 8},   {12, 8, 8}};
  for (const auto& c : cases) {
    EXPECT_EQ(ClickRow(y + c.dy) + 1, c.planetY) << c.dy;
    EXPECT_EQ(FleetClickRow(y + c.dy) + 1, c.fleetY) << c.dy;
  }
  EXPECT_EQ(ClickRow(0), 17);     // above the top row: the top row
  EXPECT_EQ(ClickRow(MaxY), 0);   // below the bottom row: the bottom row
}

}  // namespace
