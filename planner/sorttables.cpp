/*
 * Fills three global tables of comparison functions, for planets, empires and fleets, so that a
 * listing's order can be picked by slot number. Changing an index here changes which order that
 * number gives.
 */
#include "sorttables.h"

#include "fleetlisting.h"
#include "planetlisting.h"
#include "textlistings.h"

void FillSortTables() {
  PlanetSortFcns[0] = PlanetNameSort;
  PlanetSortFcns[1] = PlanetLocationSort;
  PlanetSortFcns[2] = CurrProdSort;
  PlanetSortFcns[3] = MaxProdSort;
  PlanetSortFcns[4] = AvailableSort;
  EmpireLineSortFcns[0] = EmpireIdSort;
  EmpireLineSortFcns[1] = EmpirePlanetsSort;
  EmpireLineSortFcns[2] = EmpireProdSort;
  // The empire table has three orders; slot 3 holds no function to call.
  EmpireLineSortFcns[3] = nullptr;
  FleetSortFcns[0] = FleetNumberSort;
  FleetSortFcns[1] = FleetMissionSort;
  FleetSortFcns[2] = FleetLocationSort;
  FleetSortFcns[3] = FleetDestinationSort;
}
