// The galaxy map, one run per call: ZDGraph(View, Asset) shows the map in graphics and leaves
// the player's choice in ReturnX, ReturnY and ReturnFleet.
//   View 1: from the View Map menu, Asset 0        View 2: from fleet orders, Asset = fleet
//   View 3: from build orders, Asset = planet      View 4: from starbase orders, Asset = starbase
#pragma once

void ZDGraph(int view, int asset);

// Why the last map run could not be shown (the caller tells the player), or nullptr.
extern const char* MapProblem;
