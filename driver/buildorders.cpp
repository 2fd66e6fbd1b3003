// Build orders: each changed planet's queue in the game is cleared, then entered anew.
#include "issueorders.h"
#include "modem.h"
#include "ordersgiven.h"
#include "orderwords.h"
#include "prompts.h"

namespace {

// The build command asks which planet only when it cannot tell.
void OpenBuildQueue(const PLANETS& planet) {
  SendString(BuildKeys);
  if (LookFor("coordinate", "You have spent")) SendString(CoordinateKeys(planet).c_str());
}

void BackAtPlanetCommand() {
  WaitForX("PLANET COMMAND");
  WaitFor("->");
  AnswerEnds();
}

}  // namespace

void BuildOrders() {
  SendString(ToPlanetsKeys);
  BackAtPlanetCommand();
  for (int i = 1; i <= NumPlanets; ++i) {
    const PLANETS& planet = Planets[i];
    if (planet.Status != 1 || planet.Available <= 1) continue;

    GivenOrder given{GivenOrder::Builds,
                     PlanetSubject(planet) + ": " +
                         (HasBuilds(planet) ? BuildOrderWords(planet) : ClearBuildsWords())};
    given.record = i;
    NoteOrder(given);
    KeysTyped(BuildKeys);
    OpenBuildQueue(planet);
    SendString(AbortBuildsKeys);
    while (LookFor("wish to abort", "Press Return")) SendString(YesKeys);
    SendString(BuildsClearedKeys);
    BackAtPlanetCommand();

    if (HasBuilds(planet)) {
      OpenBuildQueue(planet);
      SendString(BuildQueueKeys(planet).c_str());
      BackAtPlanetCommand();
    }
  }
}
