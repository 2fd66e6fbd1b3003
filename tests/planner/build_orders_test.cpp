// The build orders editor without a terminal: the walk over the own planets, the per-planet
// checks and sums, and the texts of the per-planet dialog, played by a scripted player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "buildorders.h"
#include "numbers.h"
#include "sampleturn.h"
#include "scriptedscreens.h"
#include "sorttables.h"
#include "zdcomm.h"

namespace {

// Drives the build orders editor with scripted dialog answers and compares the planets, the typed
// fields and the log of what was shown. A step in the script stands for one dialog: it may type
// into the global BuildOrdersData and returns the button pressed. Some tests call the checks, the
// sums or BuildOrdersBody for one planet; others run BuildOrders, which asks where to begin, walks
// the own planets and takes a step for each dialog. Fields, planets and Command are globals, so
// the fixture refills the sample turn before each test.
constexpr int Homeworld = 1;   // own, 5,5, 80 available, 2 destroyers ordered, a starbase
constexpr int Beta = 2;        // own, 6,9, 35 available
constexpr int Alpha = 3;       // another empire's

// Zero bytes make every field an empty text, which the editor counts as nothing ordered.
void ClearFields() { std::memset(BuildOrdersData, 0, sizeof BuildOrdersData); }

// Fields typed as the player leaves them: kind -> text, the others empty.
struct Typed {
  int kind;
  const char* text;
};
void TypeFields(std::initializer_list<Typed> typed) {
  // Clearing first means the fields hold just what the test lists. Press, in contrast, types over
  // what the dialog already shows, as a player would.
  ClearFields();
  for (const Typed& t : typed) Type(BuildOrdersData[t.kind], t.text);
}

// A step that types into the build fields and ends the dialog with `command`.
ScriptedScreens::Step Press(int command, std::initializer_list<Typed> typed = {}) {
  // The list's backing array ends with the call to Press, but the step runs later, so the entries
  // are copied into a vector that the lambda owns.
  std::vector<Typed> keep(typed);
  return [command, keep](int) {
    for (const Typed& t : keep) Type(BuildOrdersData[t.kind], t.text);
    return command;
  };
}

// Returns a copy, so a result taken before a walk can be compared with the planet's builds after
// it.
std::vector<int> Builds(int planet) {
  return std::vector<int>(Planets[planet].Builds, Planets[planet].Builds + MaxBuilds);
}

class BuildOrdersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sample turn has to be in place before the sort tables are built from it. The fields are
    // global and would otherwise still hold the text of the previous test.
    FillSampleTurn();
    FillSortTables();
    ClearFields();
  }
  ScriptedScreens screens;
  const std::string endOfList = "message Build Orders|At end of list.";
};

// ---- checks of OK and Check ---------------------------------------------------------------

TEST_F(BuildOrdersTest, ChecksOfTheCounts) {
  // Message 16 means too many points, 17 a value below 0 or above 999. Armies cost 2 and
  // destroyers 5, so 6 destroyers just fit 30 points and 7 need 35. 999 starbases cost 49950,
  // which a 16-bit sum would turn into -15586 and let pass. When both rules fail, 16 is the
  // answer.
  struct Case {
    const char* what;
    int available;
    std::vector<Typed> typed;
    int error;   // 0, or the order message number
  } cases[] = {
      {"6 destroyers on 30 points", 30, {{BuildDD, "6"}}, 0},
      {"7 destroyers on 30 points", 30, {{BuildDD, "7"}}, 16},
      {"1000 armies", 5000, {{BuildArmy, "1000"}}, 17},
      {"999 armies on 1998 points", 1998, {{BuildArmy, "999"}}, 0},
      {"999 armies on 1997 points", 1997, {{BuildArmy, "999"}}, 16},
      {"-1 with too many points: the points win", 30, {{BuildArmy, "-1"}, {BuildBS, "1"}}, 16},
      {"-1 within the points", 30, {{BuildArmy, "-1"}, {BuildDD, "1"}}, 17},
      {"text that is no number counts 0", 0, {{BuildCA, "abc"}}, 0},
      {"a leading blank is skipped", 10, {{BuildDD, " 2"}}, 0},
      {"999 starbases never wrap into a small sum", 80, {{BuildSB, "999"}}, 16},
      {"999 of every kind", 32000, {{0, "999"}, {1, "999"}, {2, "999"}, {3, "999"},
                                    {4, "999"}, {5, "999"}, {6, "999"}, {7, "999"},
                                    {8, "999"}}, 16},
      {"nothing ordered on no points", 0, {}, 0},
  };
  for (const Case& c : cases) {
    Planets[Beta].Available = static_cast<int16_t>(c.available);
    // Text left by the row before would add to this row's sum.
    ClearFields();
    for (const Typed& t : c.typed) Type(BuildOrdersData[t.kind], t.text);
    EXPECT_EQ(CheckBuildFields(Beta), c.error) << c.what;
  }
}

TEST_F(BuildOrdersTest, ARefusedOrderNamesThePlanetAndShowsTheDialogAgainAsTyped) {
  Planets[Beta].Available = 30;
  screens.steps.push_back(Press(cmOK, {{BuildDD, "7"}}));
  // A result of 1 asks the caller to show the same planet again, 0 says the planet is done. The
  // fields are left as typed, so the player can correct the 7.
  EXPECT_EQ(BuildOrdersBody(screens, Beta), 1);
  EXPECT_EQ(screens.log,
            (std::vector<std::string>{
                "build 2", "message Planet Beta|Build points exceed available points."}));
  EXPECT_STREQ(BuildOrdersData[BuildDD], "7");
  EXPECT_EQ(Planets[Beta].Status, 0);

  // The 7 is still in the field from the first round, so it is emptied here; one army of -1 then
  // stays within the points and fails on its value. Check reports errors just as OK does.
  screens.steps.push_back(Press(cmNo, {{BuildDD, ""}, {BuildArmy, "-1"}}));
  EXPECT_EQ(BuildOrdersBody(screens, Beta), 1);
  EXPECT_EQ(screens.log.back(), "message Planet Beta|Negative or excessive build value.");
  EXPECT_EQ(Command, cmNo);
}

TEST_F(BuildOrdersTest, OkMarksThePlanetEvenWhenNothingChanged) {
  // The fields repeat the planet's present builds, so OK changes no number, yet Status still
  // becomes 1.
  FillBuildFields(Homeworld);
  screens.steps.push_back(Press(cmOK));
  EXPECT_EQ(BuildOrdersBody(screens, Homeworld), 0);
  EXPECT_EQ(Command, cmOK);
  EXPECT_EQ(Planets[Homeworld].Status, 1);
  EXPECT_EQ(screens.Shown("message"), std::vector<std::string>{});
}

TEST_F(BuildOrdersTest, CheckAndViewMapShowTheDialogAgainAndCancelEndsIt) {
  // 6 destroyers cost 30 of Beta's 35 points, so Check has no message to show, and still returns 1
  // to bring the dialog back.
  screens.steps.push_back(Press(cmNo, {{BuildDD, "6"}}));
  EXPECT_EQ(BuildOrdersBody(screens, Beta), 1);
  EXPECT_EQ(Planets[Beta].Status, 0);   // Check marks nothing
  screens.steps.push_back(Press(cmYes));
  EXPECT_EQ(BuildOrdersBody(screens, Beta), 1);
  screens.steps.push_back(Press(cmCancel));
  EXPECT_EQ(BuildOrdersBody(screens, Beta), 0);
  EXPECT_EQ(Command, cmCancel);
  // Three dialogs and one map: the map opens after the second dialog has ended, and its last
  // number is the planet it was called for.
  EXPECT_EQ(screens.log, (std::vector<std::string>{"build 2", "build 2", "map 3 2", "build 2"}));
  EXPECT_STREQ(BuildOrdersData[BuildDD], "6");
  EXPECT_EQ(Planets[Beta].Status, 0);
}

// ---- sums and texts -----------------------------------------------------------------------

TEST_F(BuildOrdersTest, MaxIsWhatTheRemainingPointsBuyRoundedTowardZero) {
  // 7 points buy 7 / 2 = 3 armies or 7 / 5 = 1 of either kind that costs 5. Each Max is worked out
  // alone, as if all remaining points went into that one kind.
  Planets[Beta].Available = 7;
  BuildSums sums = ComputeBuildSums(Beta);
  EXPECT_EQ(sums.Spent, 0);
  EXPECT_EQ(sums.Remaining, 7);
  EXPECT_EQ(std::vector<int>(sums.Max, sums.Max + MaxBuilds),
            (std::vector<int>{3, 1, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(BuildCostText(sums),
            " 2     3 \n 5     1 \n 5     1 \n15     0 \n45     0 \n15     0 \n20     0 \n"
            "20     0 \n50     0 ");

  // 2 * 2 + 2 * 5 = 14 points, 7 more than there are. -7 / 2 gives -3 and -7 / 15 gives 0;
  // rounding down would give -4 and -1.
  TypeFields({{BuildArmy, "2"}, {BuildTT, "2"}});   // 14 points of 7
  sums = ComputeBuildSums(Beta);
  EXPECT_EQ(sums.Spent, 14);
  EXPECT_EQ(sums.Remaining, -7);
  EXPECT_EQ(std::vector<int>(sums.Max, sums.Max + MaxBuilds),
            (std::vector<int>{-3, -1, -1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(BuildOrdersTest, ThePlanetsValuesAndTheTitle) {
  FillBuildFields(Homeworld);   // 2 destroyers: 10 of 80 points
  EXPECT_EQ(BuildOrdersTitle(Homeworld), "Build Orders for Homeworld");
  // The fourth and fifth numbers after the location are the available points, 80, and the 80 - 10
  // = 70 that remain after the typed orders.
  EXPECT_EQ(BuildStatusText(Homeworld, ComputeBuildSums(Homeworld)),
            " 5, 5 \n  100 \n  120 \n   40 \n   80 \n   70 \n    3 \n    1 \n  Yes \n");
  // With no orders typed, Beta's available and remaining points are both 35.
  ClearFields();
  EXPECT_EQ(BuildStatusText(Beta, ComputeBuildSums(Beta)),
            " 6, 9 \n   40 \n   60 \n   17 \n   35 \n   35 \n    3 \n    1 \n   No \n");
  // A full-length name fills the title.
  std::snprintf(Planets[Beta].Name, sizeof Planets[Beta].Name, "%s", "Twentycharacternamex");
  EXPECT_EQ(BuildOrdersTitle(Beta), "Build Orders for Twentycharacternamex");
}

TEST_F(BuildOrdersTest, FieldsComeFromTheBuildsAndGoBack) {
  Planets[Beta].Builds[BuildArmy] = 12;
  Planets[Beta].Builds[BuildSB] = 1;
  // Filling the array with junk first shows that FillBuildFields writes every field: a kind with
  // no builds must become an empty text, not "0" and not a leftover.
  std::memset(BuildOrdersData, 'x', sizeof BuildOrdersData);
  FillBuildFields(Beta);
  for (int i = 0; i < MaxBuilds; ++i) {
    const char* want = i == BuildArmy ? "12" : i == BuildSB ? "1" : "";
    EXPECT_STREQ(BuildOrdersData[i], want) << i;
  }
  TypeFields({{BuildArmy, "3"}, {BuildGB, "abc"}, {BuildCA, "-2"}});
  // Storing does no checking: "abc" becomes 0 and -2 goes into the planet as it is. Keeping bad
  // values out is the work of CheckBuildFields beforehand.
  StoreBuildFields(Beta);
  EXPECT_EQ(Builds(Beta), (std::vector<int>{3, 0, 0, -2, 0, 0, 0, 0, 0}));
}

// ---- the walk -----------------------------------------------------------------------------

TEST_F(BuildOrdersTest, TheWalkFollowsTheSortOrderOverTheOwnPlanetsOnly) {
  struct Case {
    int sortOrder;
    std::vector<std::string> first;   // the first dialogs shown
  } cases[] = {
      {4, {"build 1", "build 2", "build 35", "build 34"}},   // available points, most first
      {0, {"build 2", "build 6", "build 7", "build 8"}},     // by name: Beta, Colony 01, 02, 03
      {1, {"build 6", "build 24", "build 7", "build 25"}},   // location: 1,1 1,2 2,1 2,2
      {2, {"build 1", "build 2", "build 35", "build 34"}},   // current production
  };
  // OK on all but the last listed planet and Cancel on that one stop the walk exactly there, so
  // the log can be compared whole. OK with nothing typed stores the same builds again, so one row
  // doesn't disturb the next.
  for (const Case& c : cases) {
    ScriptedScreens s;
    s.buildStart = [&c](BUILDORDERSDIALOGDATA& data) { data.SortOrder = c.sortOrder; };
    for (std::size_t i = 0; i + 1 < c.first.size(); ++i) s.steps.push_back(Press(cmOK));
    s.steps.push_back(Press(cmCancel));
    BuildOrders(s);
    std::vector<std::string> want{"start build"};
    want.insert(want.end(), c.first.begin(), c.first.end());
    EXPECT_EQ(s.log, want) << "sort order " << c.sortOrder;
  }
}

TEST_F(BuildOrdersTest, EveryOwnPlanetOnceThenTheEndMessage) {
  int shown = 0;
  // One step for each own planet: the count shows that none is skipped and none comes twice.
  for (int i = 0; i < NumMyPlanets; ++i)
    screens.steps.push_back([&shown](int) {
      ++shown;
      return cmOK;
    });
  BuildOrders(screens);
  EXPECT_EQ(shown, NumMyPlanets);
  EXPECT_EQ(screens.Shown("build").size(), static_cast<std::size_t>(NumMyPlanets));
  EXPECT_EQ(screens.log.back(), endOfList);
  // OK was pressed on every dialog, so Status must be 1 on each planet owned by "#3" and still 0
  // on all the others.
  for (int p = 1; p <= NumPlanets; ++p)
    EXPECT_EQ(Planets[p].Status, std::strcmp(Planets[p].Owner, "#3") == 0 ? 1 : 0) << p;
  // The count compares whole entries, so "build 34" isn't taken for Alpha's "build 3".
  EXPECT_EQ(std::count(screens.log.begin(), screens.log.end(), "build " + std::to_string(Alpha)),
            0);
}

TEST_F(BuildOrdersTest, BeginWithANameInOtherLetterCaseThenEveryLaterPlanet) {
  // The name is matched without regard to letter case. The walk begins at Beta and goes on in sort
  // order, so planet 1, which sorts before it, isn't shown.
  screens.buildStart = [](BUILDORDERSDIALOGDATA& data) { Type(data.Name, "bETA"); };
  screens.steps.push_back(Press(cmOK));
  screens.steps.push_back(Press(cmCancel));
  BuildOrders(screens);
  EXPECT_EQ(screens.log, (std::vector<std::string>{"start build", "build 2", "build 35"}));
}

TEST_F(BuildOrdersTest, BeginWithALocation) {
  // Colony 18 at 18,1 comes last by location: one dialog, then the end.
  screens.buildStart = [](BUILDORDERSDIALOGDATA& data) {
    // By location nothing follows 18,1, so a single OK reaches the end message.
    data.SortOrder = 1;
    Type(data.X, "18");
    Type(data.Y, "1");
  };
  screens.steps.push_back(Press(cmOK));
  BuildOrders(screens);
  EXPECT_EQ(screens.log, (std::vector<std::string>{"start build", "build 23", endOfList}));
}

TEST_F(BuildOrdersTest, NoDialogAtAll) {
  struct Case {
    const char* what;
    const char* name;
    const char* x;
    const char* y;
    const char* me;
  } cases[] = {
      {"X without Y matches no planet", "", "5", "", "#3"},
      {"a name no own planet has", "alpha", "", "", "#3"},
      {"name and location of two planets", "Beta", "5", "5", "#3"},
      {"no own planet", "", "", "", "#9"},
  };
  // No steps are scripted, as no planet may match. Name and location have to fit the same planet:
  // Beta lies at 6,9, not 5,5. "alpha" fits only a planet of another empire, and "#9" owns none.
  for (const Case& c : cases) {
    std::snprintf(MyOwnerId, sizeof MyOwnerId, "%s", c.me);
    ScriptedScreens s;
    s.buildStart = [&c](BUILDORDERSDIALOGDATA& data) {
      Type(data.Name, c.name);
      Type(data.X, c.x);
      Type(data.Y, c.y);
    };
    BuildOrders(s);
    EXPECT_EQ(s.log, (std::vector<std::string>{"start build", endOfList})) << c.what;
  }
}

TEST_F(BuildOrdersTest, CancelOnTheThirdPlanetKeepsTheFirstTwo) {
  // Taken before the walk, to show that the army typed before Cancel never reaches planet 35.
  const std::vector<int> third = Builds(35);
  screens.steps.push_back(Press(cmOK, {{BuildDD, "3"}}));
  screens.steps.push_back(Press(cmOK, {{BuildArmy, "4"}}));
  screens.steps.push_back(Press(cmCancel, {{BuildArmy, "1"}}));
  BuildOrders(screens);
  EXPECT_EQ(screens.log,
            (std::vector<std::string>{"start build", "build 1", "build 2", "build 35"}));
  EXPECT_EQ(Builds(Homeworld), (std::vector<int>{0, 0, 3, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Builds(Beta), (std::vector<int>{4, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Builds(35), third);
  EXPECT_EQ(Planets[Homeworld].Status, 1);
  EXPECT_EQ(Planets[Beta].Status, 1);
  EXPECT_EQ(Planets[35].Status, 0);
}

TEST_F(BuildOrdersTest, EachPlanetStartsFromItsOwnBuilds) {
  std::vector<std::string> seen;
  // Makes a step that first records the nine fields, each followed by a comma, and then types 1
  // into BuildSC. Planet 1 shows ",,2,,,,,,,"; Beta must show nine empty fields, so the 1 typed on
  // planet 1 must not carry over.
  auto look = [&seen](int command) {
    return [&seen, command](int) {
      std::string fields;
      for (int i = 0; i < MaxBuilds; ++i) fields += std::string(BuildOrdersData[i]) + ",";
      seen.push_back(fields);
      Type(BuildOrdersData[BuildSC], "1");
      return command;
    };
  };
  screens.steps.push_back(look(cmOK));
  screens.steps.push_back(look(cmCancel));
  BuildOrders(screens);
  EXPECT_EQ(seen, (std::vector<std::string>{",,2,,,,,,,", ",,,,,,,,,"}));
}

TEST_F(BuildOrdersTest, CheckShowsTheDialogAgainWithTheSumsOfWhatWasTyped) {
  std::vector<int> remaining;
  // 4 destroyers leave 80 - 20 = 60. The next step adds 5 armies on top of them, which leaves 50;
  // OK then stores both kinds.
  screens.steps.push_back(Press(cmNo, {{BuildDD, "4"}}));   // 20 of 80
  screens.steps.push_back([&remaining](int p) {
    remaining.push_back(ComputeBuildSums(p).Remaining);
    EXPECT_STREQ(BuildOrdersData[BuildDD], "4");
    Type(BuildOrdersData[BuildArmy], "5");
    return cmNo;
  });
  screens.steps.push_back([&remaining](int p) {
    remaining.push_back(ComputeBuildSums(p).Remaining);
    return cmOK;
  });
  screens.steps.push_back(Press(cmCancel));
  BuildOrders(screens);
  EXPECT_EQ(remaining, (std::vector<int>{60, 50}));
  EXPECT_EQ(Builds(Homeworld), (std::vector<int>{5, 0, 4, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(screens.Shown("build 1").size(), 3u);
}

TEST_F(BuildOrdersTest, ARefusedOrderIsNotStoredAndTheSamePlanetComesBack) {
  screens.steps.push_back(Press(cmOK, {{BuildSB, "2"}}));   // 100 of 80 points
  // The 2 destroyers the dialog started with are still in their field, so this order costs 10 + 50
  // = 60 of 80 points and is taken.
  screens.steps.push_back(Press(cmOK, {{BuildSB, "1"}}));
  screens.steps.push_back(Press(cmCancel));
  BuildOrders(screens);
  EXPECT_EQ(screens.log, (std::vector<std::string>{
                             "start build", "build 1",
                             "message Planet Homeworld|Build points exceed available points.",
                             "build 1", "build 2"}));
  EXPECT_EQ(Builds(Homeworld), (std::vector<int>{0, 0, 2, 0, 0, 0, 0, 0, 1}));
}

TEST_F(BuildOrdersTest, CancelInTheStartDialogShowsNothingMore) {
  // Cancel before the walk begins also leaves out the end-of-list message.
  screens.startCommand = cmCancel;
  BuildOrders(screens);
  EXPECT_EQ(screens.log, std::vector<std::string>{"start build"});
}

}  // namespace
