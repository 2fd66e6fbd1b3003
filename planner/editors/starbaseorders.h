// Moving or halting a starbase.
#pragma once

class TOrderScreens;

struct STARBASEDATA {
  int Mission = 0;        // 0 move the starbase, 1 halt it
  char Number[6] = {};
  char XCord[6] = {};
  char YCord[6] = {};
};

void StarbaseOrders(TOrderScreens& screens);
