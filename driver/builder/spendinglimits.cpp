// The last stage of a planet's spending limit: capped by its production. A protected planet
// may spend up to five turns of production, any other one less than a single turn's.
#include <algorithm>

#include "sections.h"
#include "zdhinout.h"

void CapSpendingLimits() {
  for (int i = 1; i <= NumPlanets; ++i) {
    PLANETS& p = Planets[i];
    int cap = p.Starbase != 0 ? 5 * p.CurrProd : p.CurrProd - 1;
    p.Available = static_cast<int16_t>(std::min<int>(cap, p.Available));
  }
}
