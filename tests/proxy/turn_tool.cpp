// proxy_turn: the call-script turn's pieces for the SSH gateway's test, run in the game's folder
// (game.zds, DATABASE.ZDH), so that both transports' turns share one script and one plan.
//   proxy_turn script PHASE             the phase's call script, the password by its password line
//   proxy_turn plan                     the plan written into DATABASE.ZDH; prints "FLEET RATE ROE"
//   proxy_turn check FLEET RATE ROE     status 0 when the game's dump holds every order of the
//                                       plan, else 1 and what it lacks
#include <iostream>
#include <string>

#include "errorexit_throws.h"
#include "turn.h"

int main(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  try {
    if (verb == "script" && argc == 3) {
      std::cout << zdtest::TurnScript(argv[2], 60, "password");
      return 0;
    }
    const zdtest::SimGame game{zdtest::SimGame::InFolder{}};
    if (verb == "plan" && argc == 2) {
      zdtest::TurnPlan p = zdtest::PlanTheTurn(game);
      if (p.fleet <= 0) {
        std::cerr << "proxy_turn: the game has no warship\n";
        return 1;
      }
      std::cout << p.fleet << ' ' << p.rate << ' ' << p.roe << '\n';
      return 0;
    }
    if (verb == "check" && argc == 5) {
      zdtest::TurnPlan p{std::stoi(argv[2]), std::stoi(argv[3]), std::stoi(argv[4])};
      std::string missing = zdtest::PlanMissing(game, p);
      if (missing.empty()) return 0;
      std::cerr << "proxy_turn: the game's dump lacks " << missing << '\n';
      return 1;
    }
  } catch (const zdtest::FatalExit& e) {
    std::cerr << "proxy_turn: " << e.what() << '\n';
    return 1;
  }
  std::cerr << "usage: proxy_turn script PHASE | plan | check FLEET RATE ROE\n";
  return 2;
}
