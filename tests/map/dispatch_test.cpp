// Clicks and keys on the map: the boxes of each view, the picks they hand back, the messages,
// the distance, and whole map runs played through the mouse driver and the keyboard.
#include <cstdio>

#include "descriptions.h"
#include "filters.h"
#include "galaxy.h"
#include "grids.h"
#include "legends.h"
#include "mapfixture.h"
#include "mapsupport.h"
#include "mouse.h"
#include "overlays.h"
#include "selectsound.h"
#include "zdgraph.h"

namespace {

using zdtest::Inks;
using zdtest::MapTest;
using zdtest::SameArea;

// Own planets at 5,5 and 9,9 (unnamed), another empire's at 12,3 and one without a name at
// 14,8; fleet 1 at 5,5 going to 8,8, fleet 2 at 12,3.
class Turn : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    zdtest::EmptyGalaxy(18);
    zdtest::AddPlanet(5, 5, "#3", "Home", 50, 80).Starbase = 1;
    zdtest::AddPlanet(9, 9, "#3", "Not Named Yet");
    zdtest::AddPlanet(12, 3, "#7", "Alpha", 20, 20);
    zdtest::AddPlanet(14, 8, "#7", "UNKNOWN");
    FLEETS& one = zdtest::AddFleet(1, 5, 5);
    one.XDest = one.YDest = 8;
    one.Mission = 1;
    one.Units[Destroyer] = 2;
    zdtest::AddFleet(2, 12, 3).Units[Scout] = 1;
    zdtest::AddStarbase(1, 5, 5);
  }
};

TEST_F(Turn, BuildOrderTakesOnlyAnOwnPlanet) {
  Start(1);
  ClickBox(10);
  EXPECT_TRUE(Shows({"Click on planet first."}));
  ClickSector(7, 7);  // no planet
  ClickBox(10);
  EXPECT_TRUE(Shows({"Click on planet first."}));
  for (auto [X, Y] : {std::pair{12, 3}, {14, 8}}) {  // another empire's, named or not
    ClickSector(X, Y);
    ClickBox(10);
    EXPECT_TRUE(Shows({"Click on own planet."})) << X;
    EXPECT_EQ(ReturnOn, 0);
  }
  ClickSector(9, 9);  // own, though without a name
  ClickBox(10);
  EXPECT_EQ(ReturnOn, 1);
  EXPECT_EQ(ReturnX, 9);
  EXPECT_EQ(ReturnY, 9);
  EXPECT_EQ(ReturnFleet, 0);
}

TEST_F(Turn, FleetOrderAndReturnFleetNoWantAFleetFirst) {
  for (int view : {1, 2}) {
    Start(view, view == 2 ? 1 : 0);
    ClickBox(11);
    const auto shown = MessageArea();
    EXPECT_TRUE(SameArea(shown, MessageOf({"Click on fleet first"}))) << view;  // without a full stop
    EXPECT_FALSE(SameArea(shown, MessageOf({"Click on fleet first."}))) << view;
    EXPECT_EQ(ReturnOn, 0);
    ClickBox(4);
    Click(SectorX(12), SectorY(3) - 5);  // fleet 2's number
    ClickBox(11);
    EXPECT_EQ(ReturnOn, 1);
    EXPECT_EQ(ReturnFleet, 2);
    EXPECT_EQ(ReturnX, 0);
    EXPECT_EQ(ReturnY, 0);
    Stop();
  }
}

TEST_F(Turn, ReturnCoordinatesWantASector) {
  for (int view : {2, 4}) {
    Start(view, 1);
    ClickBox(10);
    EXPECT_TRUE(Shows({"Click on sector first."})) << view;
    EXPECT_EQ(ReturnOn, 0);
    ClickSector(16, 2);
    ClickBox(10);
    EXPECT_EQ(ReturnOn, 1);
    EXPECT_EQ(ReturnX, 16);
    EXPECT_EQ(ReturnY, 2);
    EXPECT_EQ(ReturnFleet, 0);
    Stop();
  }
}

TEST_F(Turn, TheReturnBoxesLeaveWithNothing) {
  const struct {
    int view, box;
  } exits[] = {{1, 12}, {1, 13}, {2, 12}, {2, 13}, {3, 10}, {3, 11}, {4, 11}};
  for (auto [view, box] : exits) {
    Start(view, 1);
    ClickSector(5, 5);
    ClickBox(box);
    EXPECT_EQ(ReturnOn, 1) << view << " " << box;
    EXPECT_EQ(ReturnX, 0);
    EXPECT_EQ(ReturnY, 0);
    EXPECT_EQ(ReturnFleet, 0);
    Stop();
  }
}

TEST_F(Turn, TwelveBoxesHaveNoBoxesTwelveAndThirteen) {
  Start(1);
  const int x = ActionBox->MidX(12), y = ActionBox->MidY(12), x13 = ActionBox->MidX(13);
  EXPECT_EQ(ActionBox->CursorIn(x, y, 0), 12);
  EXPECT_EQ(ActionBox->CursorIn(x13, y, 0), 13);
  Stop();
  Start(3, 1);
  EXPECT_EQ(ActionBox->Number, 12);
  EXPECT_EQ(ActionBox->CursorIn(x, y, 0), -1);
  EXPECT_EQ(ActionBox->CursorIn(x13, y, 0), -1);
  const auto before = MessageArea();
  Click(x, y);
  EXPECT_EQ(ReturnOn, 0);
  EXPECT_TRUE(SameArea(MessageArea(), before));
}

TEST_F(Turn, TheLabelsFollowTheView) {
  const struct {
    int view;
    const char* box10[2];
    const char* box11[2];
  } cases[] = {{1, {"Build", "Order"}, {"Fleet", "Order"}},
               {2, {"Return", "Coordinates"}, {"Return", "Fleet No."}},
               {3, {"Return", ""}, {"Return", ""}},
               {4, {"Return", "Coordinates"}, {"Return", ""}}};
  for (const auto& c : cases) {
    View = c.view;
    EXPECT_STREQ(ActionLabel(10, 1), c.box10[0]);
    EXPECT_STREQ(ActionLabel(10, 2), c.box10[1]);
    EXPECT_STREQ(ActionLabel(11, 1), c.box11[0]);
    EXPECT_STREQ(ActionLabel(11, 2), c.box11[1]);
  }
  EXPECT_STREQ(ActionLabel(12, 1), "Return");
  EXPECT_STREQ(ActionLabel(3, 2), "Production");
}

TEST_F(Turn, TwoMapClicksGiveTheDistanceAndAClickElsewhereForgetsTheFirst) {
  Start(1);
  ClickSector(3, 4);
  EXPECT_TRUE(MessageAreaBlank());
  ClickSector(10, 1);
  const std::vector<std::string> distance = {"The distance between", "location 3,4 and",
                                             "location 10,1 is 10."};
  EXPECT_EQ(DistanceDescription(), (std::vector<std::string>{
                                       "The distance between", "location 10,1 and",
                                       "location 10,1 is 0."}));  // the click now the last
  const auto first = MessageArea();
  EXPECT_TRUE(SameArea(first, MessageOf(distance)));
  ClickBox(0);
  ClickSector(12, 3);
  EXPECT_TRUE(SameArea(MessageArea(), first));  // no new distance
  Click(MapWidth + 20, FleetTop + 1);  // the fleet legend
  ClickSector(5, 5);
  EXPECT_TRUE(SameArea(MessageArea(), first));
  ClickSector(9, 9);
  EXPECT_TRUE(Shows({"The distance between", "location 5,5 and",
                                      "location 9,9 is 8."}));
}

TEST_F(Turn, AMapClickPicksThePlanetAndTheFleetOfItsSector) {
  Start(1);
  ClickBox(4);
  ClickSector(5, 5);
  EXPECT_EQ(ReturnPlanet, 1);
  EXPECT_EQ(ReturnFleet, 1);
  ClickSector(14, 8);
  EXPECT_EQ(ReturnPlanet, 4);  // the magnitude of an unnamed planet's cell
  EXPECT_EQ(ReturnFleet, 0);
  ClickBox(8);
  EXPECT_TRUE(Shows(PlanetDescription(4), LIGHTBLUE));
  ClickBox(9);
  EXPECT_TRUE(Shows({"Click on fleet first."}));
  ClickSector(7, 7);
  ClickBox(8);
  EXPECT_TRUE(Shows({"Click on planet first."}));
}

TEST_F(Turn, KeysDescribeWhatWasPickedAndEscLeaves) {
  Start(1);
  KeyActivity('f');
  EXPECT_TRUE(Shows({"Click on fleet first."}));
  KeyActivity('P');
  EXPECT_TRUE(Shows({"Click on planet first."}));
  ClickBox(4);
  ClickSector(5, 5);
  KeyActivity('F');
  EXPECT_TRUE(Shows(FleetDescription(1), LIGHTCYAN));
  KeyActivity('p');
  EXPECT_TRUE(Shows(PlanetDescription(1), BROWN));
  KeyActivity('x');
  EXPECT_EQ(ReturnOn, 0);
  KeyActivity(27);
  EXPECT_EQ(ReturnOn, 1);
  EXPECT_EQ(ReturnX, 0);
  EXPECT_EQ(ReturnFleet, 0);
}

TEST_F(Turn, TheMouseInformationGoesToTheStripAndTheHitListStays) {
  Start(1);
  zdtest::AddFleet(3, 12, 3);  // with fleet 2: a group in the strip
  ClickBox(4);
  ASSERT_EQ(FleetNumIndex, 2);
  KeyActivity('i');
  EXPECT_EQ(MouseInformation(*mInformation()),
            "Mouse Type: PS/2   Software Version: 7.0   IRQ Number: 12");
  EXPECT_NE(Inks(10, FleetNumTop + 10, 300, FleetNumTop + 17), "");
  EXPECT_EQ(FleetNumIndex, 2);
  Click(FleetNumX[1] - 1, FleetNumY[1] - 1);
  EXPECT_EQ(ReturnFleet, 3);
}

TEST_F(Turn, EveryAcceptedClickSoundsTheSelectionTone) {
  Start(1);
  tones.changes.clear();
  ClickSector(5, 5);
  ClickBox(0);
  Click(MapWidth + 20, FleetTop + 1);
  Click(MapWidth + 20, ActionBox->Bottom + 20);  // the message area: nothing
  ASSERT_EQ(Tones().size(), 3u);
  for (double hz : Tones()) EXPECT_NEAR(hz, 500, 1);
  EXPECT_EQ(tones.changes[1].first - tones.changes[0].first, 8u);  // 8 ms each
  SoundOn = 0;
  tones.changes.clear();
  ClickSector(9, 9);
  ClickBox(0);
  EXPECT_TRUE(Tones().empty());
  EXPECT_EQ(ReturnX, 9);
  SoundOn = 1;
}

TEST_F(Turn, EachViewStartsWithItsPicture) {
  Start(3, 1);  // the planet described, the pointer on it
  EXPECT_TRUE(Shows(PlanetDescription(1), BROWN));
  EXPECT_EQ(mPos()->column, SectorX(5));
  EXPECT_EQ(mPos()->row, SectorY(5));
  Stop();
  Start(2, 1);  // fleets at their destinations, the pointer on fleet 1, which is described
  EXPECT_EQ(MapStatus, 3);
  EXPECT_EQ(FleetGrid[SectorCell(8, 8)], 1);
  EXPECT_EQ(mPos()->column, SectorX(8));
  EXPECT_EQ(mPos()->row, SectorY(8));
  EXPECT_TRUE(Shows(FleetDescription(1), LIGHTCYAN));
  EXPECT_EQ(ReturnFleet, 0);
  Stop();
  Start(4, 1);
  EXPECT_EQ(MapStatus, 4);
  EXPECT_EQ(FleetGrid[SectorCell(5, 5)], 1);
  EXPECT_EQ(mPos()->column, SectorX(5));
  Stop();
  Start(1);
  EXPECT_EQ(MapStatus, 0);
  EXPECT_TRUE(MessageAreaBlank());
}

// Whole runs: the player's clicks go through the mouse driver, keys through the keyboard.
TEST_F(Turn, ARunHandsBackTheOwnPlanetChosenForBuildOrders) {
  // The layout is known once the map runs; a first run shows it.
  ZDGraph(1, 0);
  player.Click(SectorX(12), SectorY(3));
  player.ClickBox(10);
  player.Look([&] { EXPECT_TRUE(Shows({"Click on own planet."})); });
  player.Click(SectorX(5), SectorY(5), 1);  // the right button acts alike
  player.ClickBox(10);
  ZDGraph(1, 0);
  EXPECT_EQ(ReturnX, 5);
  EXPECT_EQ(ReturnY, 5);
  EXPECT_EQ(ReturnFleet, 0);
  EXPECT_EQ(MapProblem, nullptr);
  EXPECT_EQ(ActionBox, nullptr);
  EXPECT_EQ(PlanetGrid, nullptr);
  EXPECT_EQ(getgraphmode(), grNoInitGraph);  // graphics closed
}

TEST_F(Turn, AClickBeforeTheMapRunDoesNotCount) {
  zdtest::EmptyGalaxy(18);
  zdtest::AddPlanet(1, 18, "#3");  // under the pointer's first position
  mouseplat::FeedClick(SectorX(1), SectorY(18), 0);
  mouseplat::FeedClick(SectorX(1), SectorY(18), 1);
  player.Key('p');
  player.Look([] { EXPECT_EQ(ReturnPlanet, 0); });
  ZDGraph(1, 0);
  EXPECT_EQ(ReturnX, 0);
}

TEST_F(Turn, WithoutAMouseTheKeyboardAloneWorksTheMap) {
  zdtest::AddPlanet(1, 18, "#3");  // at the corner a phantom click at 0,0 would hit
  setenv("ZDH_MOUSE", "off", 1);
  player.Key(' ');  // for "Press any key to continue."
  player.Key('p');
  player.Look([&] {
    EXPECT_EQ(ReturnX, 0);
    EXPECT_TRUE(Shows({"Click on planet first."}));
  });
  std::string out;
  {
    zdtest::CaptureStdout capture;
    ZDGraph(1, 0);
    out = capture.Text();
  }
  EXPECT_EQ(out, "Mouse not active.  Press any key to continue.\nUnable to initialize mouse port\n");
  EXPECT_EQ(ReturnX, 0);
  EXPECT_EQ(ReturnPlanet, 0);
  EXPECT_GE(player.keysTaken, 3);  // the key for the message, p and Esc
}

TEST_F(Turn, WhenGraphicsCannotStartTheRunEndsWithNothingPicked) {
  setenv("ZDH_GRAPHICS", "headless,herc", 1);
  EGAModeOn = 1;  // the Hercules card has no 640 x 350 mode
  ReturnX = 4;
  ReturnY = 4;
  ReturnFleet = 2;
  player.Key(' ');
  std::string out;
  {
    zdtest::CaptureStdout capture;
    ZDGraph(1, 0);
    out = capture.Text();
  }
  EXPECT_EQ(out, "graphic error: Invalid graphics mode for selected driver/n"
                 "Press any key to continue.");
  EXPECT_STREQ(MapProblem, "Unable to initialize graphics system");
  EXPECT_EQ(GraphOn, 0);
  EXPECT_EQ(ReturnX, 0);
  EXPECT_EQ(ReturnY, 0);
  EXPECT_EQ(ReturnFleet, 0);
  EXPECT_EQ(player.keysTaken, 1);
}

TEST_F(Turn, AFleetLegendClickBeforeAnyFleetsShowsThemInTheModeLastUsed) {
  LastFleetMode = 1;
  Start(1);
  Click(MapWidth + 20, FleetTop + 2 * FleetHeight + 2);  // " ETACs and any."
  EXPECT_EQ(DisplayFleet, LIGHTGREEN);
  EXPECT_EQ(MapStatus, 3);
  EXPECT_EQ(LastFleetMode, 1);
  // Below the last row: nothing chosen, the filter stays and keeps its star.
  Click(MapWidth + 20, FleetTop + 7 * FleetHeight + 2);
  EXPECT_EQ(DisplayFleet, LIGHTGREEN);
  EXPECT_NE(Inks(MapWidth + 1, FleetTop + 2 * FleetHeight, MapWidth + 8,
                 FleetTop + 2 * FleetHeight + 7).find('f'), std::string::npos);
}

}  // namespace
