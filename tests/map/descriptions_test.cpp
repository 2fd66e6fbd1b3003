// The texts of the message area: a planet, a fleet with its units laid out, the mouse.
#include "descriptions.h"
#include "galaxy.h"
#include "mapfixture.h"

namespace {

using zdtest::MapTest;

TEST_F(MapTest, APlanetIsDescribedInFiveLines) {
  zdtest::EmptyGalaxy(18);
  PLANETS& p = zdtest::AddPlanet(12, 3, "#7", "Alpha", 55, 170);
  p.StoredPts = 7;
  p.Armies = 12;
  p.GrBats = 3;
  PLANETS& q = zdtest::AddPlanet(2, 9, "#3", "Home", 5, 5);
  q.Starbase = 1;
  EXPECT_EQ(PlanetDescription(1),
            (std::vector<std::string>{"Planet: Alpha", "In: 12,3  Owner: #7",
                                      "Cur Prod: 55  Max:170", "Stored:    7  SB:  No",
                                      "Armies:   12  Bat:  3"}));
  // Planets are numbered from 1 in the order they were added, so this is Home; No and Yes fill the
  // same width.
  EXPECT_EQ(PlanetDescription(2)[3], "Stored:    0  SB: Yes");
}

TEST_F(MapTest, AFleetIsDescribedWithItsMissionAndItsUnitsFromTheETACsDown) {
  zdtest::EmptyGalaxy(18);
  FLEETS& f = zdtest::AddFleet(4, 6, 9);
  f.Mission = 1;
  f.XDest = 12;
  f.YDest = 7;
  f.ROE = 5;
  f.Speed = 3;
  f.ETA = 2;
  f.Units[FullTT] = 3;
  f.Units[Destroyer] = 2;
  // The joiner gets no destination of its own here: the 12,7 expected below is that of fleet 4,
  // which it joins.
  FLEETS& joiner = zdtest::AddFleet(5, 6, 9);
  joiner.Mission = 13;
  joiner.JoinTo = 4;
  joiner.Units[Cruiser] = 1;
  Start(1);
  EXPECT_EQ(FleetDescription(4),
            (std::vector<std::string>{"Fleet 4:", "In sector 6,9", "Move to 12,7",
                                      "ROE 5 Speed 3 Time 2", "DD=2  FTT=3  "}));
  EXPECT_EQ(FleetDescription(5)[2], "Join 4 in 12,7");
}

TEST_F(MapTest, UnitsThatPassTheRightEdgeGoOnTheNextLine) {
  zdtest::EmptyGalaxy(18);
  FLEETS& f = zdtest::AddFleet(1, 1, 1);
  // Each count is 10 plus the kind's index, so the expected texts show the order: index 6 (ET=16)
  // comes first, index 0 (FTT=10) last.
  for (int kind = 0; kind < MaxUnits; ++kind) f.Units[kind] = static_cast<int16_t>(10 + kind);
  Start(1);
  // 183 columns right of the map, 8 pixels a character, the lines indented by one.
  const auto lines = FleetDescription(1);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[4], "ET=16  SC=15  BB=14  ");
  // These 14 characters end at 8 + 14 * 8 = 120. Adding "ETT=11  " would make 22 and end at 184,
  // one pixel past the 183, so ETT starts a new line.
  EXPECT_EQ(lines[5], "CA=13  DD=12  ");
  EXPECT_EQ(lines[6], "ETT=11  FTT=10  ");
  for (std::size_t i = 4; i < lines.size(); ++i)
    EXPECT_LE(8 + MapWidth + 8 * static_cast<int>(lines[i].size()), MaxX + 1) << i;
}

TEST_F(MapTest, TheMouseTypesOutsideOneToFiveAreInvalid) {
  // The initializer gives type, major version, minor version and IRQ; the minor number is printed
  // unpadded, 5 as 7.5 and 26 as 6.26.
  EXPECT_EQ(MouseInformation({4, 7, 5, 12}),
            "Mouse Type: PS/2   Software Version: 7.5   IRQ Number: 12");
  EXPECT_EQ(MouseInformation({1, 6, 26, 3}),
            "Mouse Type: Bus   Software Version: 6.26   IRQ Number: 3");
  // 9 and 0 lie on either side of the valid range; the 20 characters compared end before the
  // version.
  EXPECT_EQ(MouseInformation({9, 1, 0, 0}).substr(0, 20), "Mouse Type: Invalid ");
  EXPECT_EQ(MouseInformation({0, 1, 0, 0}).substr(0, 20), "Mouse Type: Invalid ");
}

TEST_F(MapTest, ASecondMessageReplacesTheFirstCompletely) {
  zdtest::EmptyGalaxy(18);
  zdtest::AddPlanet(4, 4, "#3", "A rather long planet name");
  Start(1);
  // The planet fills five lines and the message only one, so the later text cannot cover the
  // earlier by itself.
  DescribePlanet(1);
  InstMsg("Click on sector first.");
  EXPECT_TRUE(Shows({"Click on sector first."}));
}

}  // namespace
