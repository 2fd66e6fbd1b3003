// Test support for a whole turn by call scripts: the script of a phase, and the planner's part
// of the turn checked in the game's dump afterwards. The telnet turn tests use it directly, the
// SSH gateway's turn through proxy_turn.
#pragma once

#include <string>

#include "plan.h"
#include "simgame.h"

namespace zdtest {

// The BBS's logon and door, the phase, and goodbye at the BBS's menu. `logon` answers the
// BBS's password question.
inline std::string TurnScript(const std::string& phase, int timeout = 60,
                              const std::string& logon = "send \"pw^M\"") {
  return "# " + phase + " phase, unattended\n"
         "timeout " + std::to_string(timeout) + "   # seconds each expect waits\n"
         "expect \"Enter your name:\"\n"
         "send \"Bob^M\"\n"
         "expect \"Password:\"\n" +
         logon + "\n"
         "expect \"Command:\"\n"
         "send \"D^M\"                  # open the door\n"
         "expect \"Hit ENTER to begin.\"\n"
         "phase " + phase + "\n"
         "expect \"Command:\"\n"
         "send \"G^M\"\n";
}

// The turn's plan: a tax rate other than the game's and ROE 3 for the first warship.
struct TurnPlan {
  int fleet = 0, rate = 0, roe = 3;
};

// Writes the plan into DATABASE.ZDH (the input phase's); fleet 0: the game has no warship.
inline TurnPlan PlanTheTurn(const SimGame& game) {
  TurnPlan p;
  p.fleet = Warship(game);
  if (p.fleet <= 0) return p;
  p.rate = game.Dump("game")[0].Int("taxrate") == 30 ? 35 : 30;
  PlanRateAndRoe(p.fleet, p.rate, p.roe);
  return p;
}

// What of the plan the game's dump does not hold (empty: every order taken).
inline std::string PlanMissing(const SimGame& game, const TurnPlan& p) {
  std::string missing;
  if (game.Dump("game")[0].Int("taxrate") != p.rate) missing += "the tax rate; ";
  if (RoeOf(game, p.fleet) != p.roe) missing += "fleet " + std::to_string(p.fleet) + "'s ROE; ";
  bool taxOrder = false;
  for (const DumpRecord& o : game.Dump("order"))
    taxOrder |= o.Str("text").find("tax " + std::to_string(p.rate)) != std::string::npos;
  if (!taxOrder) missing += "the tax order; ";
  return missing;
}

}  // namespace zdtest
