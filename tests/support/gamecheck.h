// Test support: DATABASE.ZDH of the current directory checked field by field against the
// simulated game's own state, as an input phase must leave it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simgame.h"
#include "zdcomm.h"

namespace zdtest {

// The owner id the planner shows for zdsim's owner number.
inline std::string OwnerText(int owner) {
  // Zero and negative numbers have fixed texts; any other owner is its number after a hash, so 3
  // gives "#3".
  if (owner == 0) return "None";
  if (owner < 0) return "?";
  return "#" + std::to_string(owner);
}

// Loads DATABASE.ZDH and CONFIG.ZDH and compares them with the game's dump.
inline void ExpectDatabaseHoldsTheGame(const SimGame& game) {
  ClearTables();
  LoadBase();
  LoadCFGData();
  DumpRecord g = game.Dump("game")[0];
  EXPECT_EQ(CurrYear, g.Int("year"));
  EXPECT_STREQ(MyOwnerId, g.Str("owner").c_str());
  EXPECT_EQ(TaxRate, g.Int("taxrate"));
  EXPECT_EQ(MaxXCord, g.Int("size"));

  std::vector<DumpRecord> planets = game.Dump("planet");
  // A wrong count ends the check here, before the loop indexes Planets with numbers taken from the
  // dump.
  ASSERT_EQ(NumPlanets, static_cast<int>(planets.size()));
  int mine = 0;
  for (const DumpRecord& p : planets) {
    const PLANETS& r = Planets[p.Int("n")];
    SCOPED_TRACE("planet " + p.Str("n"));
    EXPECT_STREQ(r.Name, p.Str("name").c_str());
    EXPECT_EQ(std::string(r.Owner), OwnerText(p.Int("owner")));
    // The unary plus promotes a narrow field to int, so a failure prints a number even where the
    // field is a character type.
    EXPECT_EQ(+r.XCord, p.Int("x"));
    EXPECT_EQ(+r.YCord, p.Int("y"));
    // Production, stores, armies, batteries and limit are compared only for planets the player
    // owns.
    if (p.Str("owner") == g.Str("player")) {
      ++mine;
      EXPECT_EQ(+r.CurrProd, p.Int("prod"));
      EXPECT_EQ(+r.MaxProd, p.Int("maxprod"));
      EXPECT_EQ(+r.StoredPts, p.Int("stored"));
      EXPECT_EQ(+r.Armies, p.Int("armies"));
      EXPECT_EQ(+r.GrBats, p.Int("batteries"));
      EXPECT_EQ(+r.Available, p.Int("limit"));
    }
  }
  EXPECT_EQ(NumMyPlanets, mine);

  std::vector<DumpRecord> fleets = game.Dump("fleet");
  int listed = 0;
  for (const DumpRecord& f : fleets) {
    const FLEETS& r = Fleets[f.Int("n")];
    SCOPED_TRACE("fleet " + f.Str("n"));
    ++listed;
    EXPECT_EQ(+r.ZDFleet, f.Int("n"));
    EXPECT_EQ(+r.XCord, f.Int("x"));
    EXPECT_EQ(+r.YCord, f.Int("y"));
    EXPECT_EQ(+r.Solar, f.Int("solar"));
    EXPECT_EQ(+r.Speed, f.Int("speed"));
    EXPECT_EQ(+r.ROE, f.Int("roe"));
    EXPECT_EQ(+r.Mission, f.Int("mission"));
    EXPECT_EQ(+r.ETA, f.Int("eta"));
    std::string units = f.Str("units");  // FTT:n,ETT:n,DD:n,CA:n,BB:n,SC:n,ET:n
    for (int u = 0; u < MaxUnits; ++u) {
      // The colon keeps "ET" from matching inside "ETT:". In "FTT:3,ETT:12" the key "ETT:" is
      // found at 6, and stoi reads "12" from 10.
      std::string key = std::string(UnitText[u]) + ":";
      std::size_t at = units.find(key);
      ASSERT_NE(at, std::string::npos);
      EXPECT_EQ(+r.Units[u], std::stoi(units.substr(at + key.size()))) << UnitText[u];
    }
    // For these four missions the destination is left uncompared.
    if (f.Int("mission") != 0 && f.Int("mission") != 2 && f.Int("mission") != 4 &&
        f.Int("mission") != 13) {
      std::string dest = f.Str("dest");
      // stoi stops at the comma: "12,7" gives 12 here, and the text after the comma gives 7.
      EXPECT_EQ(+r.XDest, std::stoi(dest));
      EXPECT_EQ(+r.YDest, std::stoi(dest.substr(dest.find(',') + 1)));
    }
  }
  int inDatabase = 0;
  // Fleet slots count from 1, and one with XCord 0 counts as empty. Matching totals expose a fleet
  // in the database that the dump lacks, which the loop above cannot notice.
  for (int n = 1; n <= NumFleets; ++n) inDatabase += Fleets[n].XCord != 0;
  EXPECT_EQ(inDatabase, listed);

  std::vector<DumpRecord> starbases = game.Dump("starbase");
  for (const DumpRecord& s : starbases) {
    const STARBASES& r = Starbases[s.Int("n")];
    SCOPED_TRACE("starbase " + s.Str("n"));
    EXPECT_EQ(+r.XCord, s.Int("x"));
    EXPECT_EQ(+r.YCord, s.Int("y"));
    std::string dest = s.Str("dest");
    EXPECT_EQ(+r.XDest, std::stoi(dest));
    EXPECT_EQ(+r.YDest, std::stoi(dest.substr(dest.find(',') + 1)));
  }
  EXPECT_EQ(NumEmpireLines, static_cast<int>(game.Dump("empire").size()));
}

}  // namespace zdtest
