// Moving or halting a starbase.
#pragma once

class TOrderScreens;

struct STARBASEDATA {
  int Mission = 0;        // 0 move the starbase, 1 halt it
  char Number[6] = {};
  char XCord[6] = {};
  char YCord[6] = {};
};

// The checks of OK: 0, or the order message number (6 wins over 13).
int CheckStarbaseOrder(const STARBASEDATA& data);

void StarbaseOrders(TOrderScreens& screens);
