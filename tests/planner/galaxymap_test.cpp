// The hand-off to and from the map: from the menu a chosen planet opens its build orders and a
// chosen fleet its fleet orders, then the map shows again; from an editor the map shows once.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "buildorders.h"
#include "fleetorders.h"
#include "galaxymap.h"
#include "sampleturn.h"
#include "scriptedscreens.h"
#include "sorttables.h"
#include "zdcomm.h"

namespace {

class HandOff : public ::testing::Test {
 protected:
  void SetUp() override {
    FillSampleTurn();
    FillSortTables();
    OrigNumFleets = NumFleets;
  }
  // The map runs: each run hands back the next choice (then nothing).
  void Run(int view, int asset) {
    GalaxyMapHandOff(screens, view, asset, [this](int v, int a) {
      runs.push_back(std::to_string(v) + " " + std::to_string(a));
      ScriptedScreens::MapChoice choice;
      if (!choices.empty()) {
        choice = choices.front();
        choices.pop_front();
      }
      ReturnX = choice.x;
      ReturnY = choice.y;
      ReturnFleet = choice.fleet;
    });
  }
  ScriptedScreens screens;
  std::deque<ScriptedScreens::MapChoice> choices;
  std::vector<std::string> runs;
};

TEST_F(HandOff, APlanetChosenOpensItsBuildOrdersThenTheMapAgain) {
  choices = {{6, 9, 0}};   // Beta
  screens.steps.push_back([](int) {
    // The fields start from the planet's builds.
    EXPECT_EQ(std::string(BuildOrdersData[BuildDD]), "");
    Type(BuildOrdersData[BuildArmy], "4");
    return cmOK;
  });
  Run(1, 0);
  EXPECT_EQ(runs, (std::vector<std::string>{"1 0", "1 0"}));
  EXPECT_EQ(screens.log, (std::vector<std::string>{"build 2"}));
  EXPECT_EQ(+Planets[2].Builds[BuildArmy], 4);
  EXPECT_EQ(+Planets[2].Status, 1);
}

TEST_F(HandOff, CancelInTheBuildOrdersKeepsThePlanetsBuilds) {
  choices = {{5, 5, 0}};   // Homeworld, 2 destroyers ordered
  screens.steps.push_back([](int) {
    EXPECT_EQ(std::string(BuildOrdersData[BuildDD]), "2");
    Type(BuildOrdersData[BuildDD], "5");
    return cmCancel;
  });
  Run(1, 0);
  EXPECT_EQ(+Planets[1].Builds[BuildDD], 2);
  EXPECT_EQ(+Planets[1].Status, 0);
  EXPECT_EQ(runs.size(), 2u);
}

TEST_F(HandOff, AFleetChosenOpensItsOrdersWithTheMissionNumbersAndComesBackAfterADetach) {
  choices = {{0, 0, 1}};   // fleet 1: 2 destroyers at 5,5
  screens.steps.push_back([](int) {
    Type(FleetOrdersData[Destroyer], "1");
    return cmOK;
  });
  screens.steps.push_back([](int) { return cmCancel; });   // the new fleet 5
  screens.steps.push_back([](int) { return cmOK; });       // fleet 1 again
  Run(1, 0);
  EXPECT_EQ(screens.log,
            (std::vector<std::string>{
                "missions on", "fleet 1",
                "message Fleet 1|Next Fleet Orders will be for the newly created fleet.",
                "fleet 5", "fleet 1", "missions off"}));
  EXPECT_EQ(+Fleets[1].Units[Destroyer], 1);
  EXPECT_EQ(+Fleets[5].Units[Destroyer], 1);
  EXPECT_EQ(+Fleets[1].Created, 5);
  EXPECT_EQ(runs.size(), 2u);
}

TEST_F(HandOff, FromAnEditorTheMapShowsOnceAndLeavesItsChoice) {
  choices = {{7, 8, 2}};
  Run(2, 4);
  EXPECT_EQ(runs, (std::vector<std::string>{"2 4"}));
  EXPECT_TRUE(screens.log.empty());
  EXPECT_EQ(ReturnX, 7);
  EXPECT_EQ(ReturnY, 8);
  EXPECT_EQ(ReturnFleet, 2);
}

TEST_F(HandOff, APositionWithoutAPlanetShowsTheMapAgain) {
  choices = {{17, 17, 0}};
  Run(1, 0);
  EXPECT_EQ(runs.size(), 2u);
  EXPECT_TRUE(screens.log.empty());
}

}  // namespace
