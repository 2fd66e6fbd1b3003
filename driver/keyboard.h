// The player's keys as the driver reads them.
#pragma once

#include "conio.h"

// Waits for the next key. An extended key (0, then its scan code) is read whole and comes
// back as 0, so its scan code is never taken for a key of its own.
inline int GetKey() {
  int key = getch();
  if (key == 0) getch();
  return key;
}
