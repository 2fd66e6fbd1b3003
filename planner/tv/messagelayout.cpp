/*
 * Sizes a message box from its text length: 20 gives a dialog 26 wide with its button from column
 * 8 up to 18.
 */
#include "messagelayout.h"

MessageLayout MessageBoxLayout(int L) {
  return {TRect(0, 4, L + 6, 11), TRect(3, 2, L + 3, 3), TRect(L / 2 - 2, 4, L / 2 + 8, 6)};
}
