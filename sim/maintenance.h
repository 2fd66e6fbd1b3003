// The year's maintenance: builds complete, fleets and starbases move, points grow.
#pragma once
#include "state.h"

namespace zdsim {

void RunMaintenance(State& s);

}  // namespace zdsim
