// Test support for the output phase: one turn described once and written twice, as the
// simulated game's state file and as the DATABASE.ZDH the planner would leave, with the
// driver run against the game and the player's keys typed at the right moments.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "scratch.h"
#include "simgame.h"
#include "zdcomm.h"

namespace zdtest {

constexpr int Me = 4;  // the player's empire

struct GamePlanet {
  int x, y;
  std::string name;
  int owner = Me, prod = 100, stored = 200, armies = 10;
  std::array<int, MaxBuilds> builds{};  // the queue the game holds
};

struct GameFleet {
  int n, x, y, solar = 1;
  std::array<int, MaxUnits> units{};  // FTT, ETT, DD, CA, BB, SC, ET
  int speed = 4, roe = 5, mission = 0, dx = 0, dy = 0, join = 0;
};

struct GameStarbase {
  int n, x, y;
};

struct Turn {
  int year = 3012;   // the game's year, the year the orders were planned for
  int taxrate = 20;
  std::vector<GamePlanet> planets;
  std::vector<GameFleet> fleets;
  std::vector<GameStarbase> starbases;
  int reports = 0;

  // The game's state file game.zds.
  void WriteState() const {
    std::ofstream o("game.zds", std::ios::binary | std::ios::trunc);
    o << "zdsim-state 1\n";
    o << "game seed=1 year=" << year << " size=18 player=" << Me << " owner=#" << Me << " taxrate=" << taxrate
      << " home=1 orders=0\n";
    o << "empire id=2 name=\"Vellan Hegemony\" ruler=\"Baron Vex\" worlds=0 prod=0 relation=\"Allied\"\n";
    o << "empire id=" << Me << " name=\"Tarsk Dominion\" ruler=\"Kira Stone\" worlds=0 prod=0 relation=\"Self\"\n";
    for (std::size_t i = 0; i < planets.size(); ++i) {
      const GamePlanet& p = planets[i];
      o << "planet n=" << i + 1 << " x=" << p.x << " y=" << p.y << " name=\"" << p.name << "\" owner=" << p.owner
        << " maxprod=" << p.prod << " prod=" << p.prod << " stored=" << p.stored << " armies=" << p.armies
        << " batteries=1 seen=3012 scouted=0 builds=";
      for (int k = 0; k < MaxBuilds; ++k) o << (k ? "," : "") << p.builds[k];
      o << "\n";
    }
    static const char* const codes[MaxUnits] = {"FTT", "ETT", "DD", "CA", "BB", "SC", "ET"};
    for (const GameFleet& f : fleets) {
      o << "fleet n=" << f.n << " x=" << f.x << " y=" << f.y << " solar=" << f.solar << " speed=" << f.speed
        << " roe=" << f.roe << " mission=" << f.mission << " dest=" << (f.dx ? f.dx : f.x) << ","
        << (f.dy ? f.dy : f.y) << " join=" << f.join << " units=";
      for (int u = 0; u < MaxUnits; ++u) o << (u ? "," : "") << codes[u] << ":" << f.units[u];
      o << "\n";
    }
    for (const GameStarbase& b : starbases)
      o << "starbase n=" << b.n << " x=" << b.x << " y=" << b.y << " dest=" << b.x << "," << b.y
        << " age=1 fighters=10 shields=10 points=0\n";
    for (int r = 0; r < reports; ++r) o << "report text=\"Report " << r + 1 << ".\"\n";
  }

  // The tables as the database builder fills them from this game, orders all cleared.
  void ToTables() const {
    ClearTables();
    std::snprintf(MyOwnerId, sizeof MyOwnerId, "#%d", Me);
    MaxXCord = MaxYCord = 18;
    TaxRate = NewRate = static_cast<int16_t>(taxrate);
    EnterCmdsOn = 0;
    NumPlanets = static_cast<int16_t>(planets.size());
    for (std::size_t i = 0; i < planets.size(); ++i) {
      PLANETS& r = Planets[i + 1];
      const GamePlanet& p = planets[i];
      std::snprintf(r.Name, sizeof r.Name, "%s", p.name.c_str());
      std::snprintf(r.Owner, sizeof r.Owner, "#%d", p.owner);
      r.XCord = static_cast<int16_t>(p.x);
      r.YCord = static_cast<int16_t>(p.y);
      r.Available = static_cast<int16_t>(p.stored);
      for (int k = 0; k < MaxBuilds; ++k) r.Builds[k] = static_cast<int16_t>(p.builds[k]);
    }
    for (const GameFleet& f : fleets) {
      FLEETS& r = Fleets[f.n];
      r.ZDFleet = static_cast<int16_t>(f.n);
      r.XCord = static_cast<int16_t>(f.x);
      r.YCord = static_cast<int16_t>(f.y);
      r.Solar = static_cast<int16_t>(f.solar);
      r.Speed = static_cast<int16_t>(f.speed);
      r.ROE = static_cast<int16_t>(f.roe);
      r.Mission = static_cast<int16_t>(f.mission);
      r.XDest = static_cast<int16_t>(f.dx ? f.dx : f.x);
      r.YDest = static_cast<int16_t>(f.dy ? f.dy : f.y);
      r.JoinTo = static_cast<int16_t>(f.join);
      for (int u = 0; u < MaxUnits; ++u) r.Units[u] = static_cast<int16_t>(f.units[u]);
      if (f.n > NumFleets) NumFleets = static_cast<int16_t>(f.n);
    }
    for (const GameStarbase& b : starbases) {
      STARBASES& r = Starbases[b.n];
      r.XCord = static_cast<int16_t>(b.x);
      r.YCord = static_cast<int16_t>(b.y);
      r.XDest = static_cast<int16_t>(b.x);
      r.YDest = static_cast<int16_t>(b.y);
      if (b.n > NumStarbases) NumStarbases = static_cast<int16_t>(b.n);
    }
  }
};

// A fleet the planner split off record `from`: appended at NumFleets + 1, chained.
inline int AddDetached(int from, std::array<int, MaxUnits> units, int roe) {
  int m = ++NumFleets;
  FLEETS& r = Fleets[m];
  r = FLEETS{};
  const FLEETS& source = Fleets[from];
  r.XCord = source.XCord;
  r.YCord = source.YCord;
  r.Solar = source.Solar;
  r.Speed = source.Speed;
  r.ROE = static_cast<int16_t>(roe);
  r.XDest = source.XCord;
  r.YDest = source.YCord;
  for (int u = 0; u < MaxUnits; ++u) {
    r.Units[u] = static_cast<int16_t>(units[u]);
    Fleets[from].Units[u] = static_cast<int16_t>(Fleets[from].Units[u] - units[u]);
  }
  int c = from;
  while (Fleets[c].Created) c = Fleets[c].Created;
  Fleets[c].Created = static_cast<int16_t>(m);
  return m;
}

// CONFIG.ZDH with the year the orders were planned for.
inline void WriteConfig(int currYear = 3012) {
  WriteFile("CONFIG.ZDH", "1 2 0 3000 0 " + std::to_string(currYear));
}

struct OutputRun {
  int status = -1;      // the driver's exit status (-1: ended by the test)
  int game = -1;        // zdsim's: 0 the player left, 4 the line dropped
  std::string screen;   // what the driver showed
  std::string received; // what the game received
};

constexpr char Esc = 27;
// The end screen's last line: with the speaker off no tune follows it.
constexpr const char* EndScreen = "insure a clean termination of Zephran Dominion.";
constexpr const char* YearQuestion = "Run zdhin first. Send them anyway? Y/N";
constexpr const char* Recovery = "When ESC is pressed during the OUTPUT phase recovery is possible.";

inline std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// One whole output phase: a key for the start screen, ESC for the tune at the end. When the
// driver stands still waiting for the game, the player presses ESC; at the recovery that
// follows he types `recovery` (which brings the game to the prompt awaited), ESC to end the
// pass-through, and ESC again for the wait after it. When the driver offers the player's own
// commands, he types `commands` (ESC included).
// When the driver asks whether to send orders planned for another year, the player answers
// `yearAnswer`.
inline OutputRun RunOutput(SimGame& game, const std::string& switches = "",
                           const std::string& recovery = "", const std::string& commands = "",
                           const std::string& yearAnswer = "") {
  OutputRun run;
  EXPECT_TRUE(game.Serve(switches));
  auto driver = game.StartDriver("output");
  driver->Type(" ");
  if (!yearAnswer.empty() && driver->WaitForOutput(YearQuestion, 60000)) driver->Type(yearAnswer);
  if (!commands.empty() && driver->WaitForOutput("Enter any special commands you have at this time.", 60000))
    driver->Type(commands);
  auto end = std::chrono::steady_clock::now() + std::chrono::minutes(4);
  auto changed = std::chrono::steady_clock::now();
  std::size_t seen = 0;
  while (std::chrono::steady_clock::now() < end) {
    auto asked = std::chrono::steady_clock::now();
    if (driver->WaitForOutput(EndScreen, 200)) break;
    if (std::chrono::steady_clock::now() - asked < std::chrono::milliseconds(150)) break;  // ended
    std::string screen = driver->Output();
    if (screen.size() != seen) {
      seen = screen.size();
      changed = std::chrono::steady_clock::now();
      continue;
    }
    if (recovery.empty() || std::chrono::steady_clock::now() - changed < std::chrono::seconds(4)) continue;
    std::size_t before = Count(screen, Recovery);
    driver->Type(std::string(1, Esc));
    if (!driver->WaitForOutput(" prompt, then press ESC.", 5000, screen.size()) ||
        Count(driver->Output(), Recovery) == before)
      continue;
    driver->Type(recovery);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    driver->Type(std::string(1, Esc));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    driver->Type(std::string(1, Esc));
    changed = std::chrono::steady_clock::now();
  }
  driver->Type(std::string(1, Esc));
  run.status = driver->Wait(60000);
  run.screen = driver->Output();
  run.game = game.EndSession();
  run.received = game.Received();
  return run;
}

// An output phase whose line the game drops after its k-th order. The player presses ESC at
// each wait, one key at a time, through the recovery of the wait the drop cut short (so the
// order the game took is recorded), and ends the program once the driver stands in the
// recovery of the next order, which the game never received.
inline OutputRun RunDropped(SimGame& game, int k) {
  OutputRun run;
  EXPECT_TRUE(game.Serve("--drop-after-order " + std::to_string(k)));
  auto driver = game.StartDriver("output");
  driver->Type(" ");
  run.game = game.EndSession();  // the game ends when it drops the line
  for (int presses = 0; presses < 16; ++presses) {
    if (Count(driver->Output(), Recovery) >= 2 || driver->WaitForOutput(EndScreen, 1)) break;
    // Long enough for the driver to type the next keystrokes and wait again.
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    driver->Type(std::string(1, Esc));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  run.screen = driver->Output();
  driver.reset();  // the player ends the program (killed if still running)
  run.received = game.Received();
  return run;
}

}  // namespace zdtest
