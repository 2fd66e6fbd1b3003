/*
 * Offers NewRate for editing as text and stores the result only if it reads as 0 to 100; a
 * cancelled or refused entry leaves NewRate as it was.
 */
#include "taxrate.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "numbers.h"
#include "orderscreens.h"
#include "tvcommands.h"
#include "zdcomm.h"

void ChangeRate(TOrderScreens& screens) {
  // The rate in decimal, as much of it as the buffer holds.
  char decimal[8];
  std::snprintf(decimal, sizeof decimal, "%d", NewRate);
  char buffer[RateBufferSize] = {};
  // Copies at most three characters, so the zeroed last byte still ends the string.
  std::memcpy(buffer, decimal, std::min(std::strlen(decimal), sizeof buffer - 1));
  if (screens.ChangeRateScreen(buffer, sizeof buffer) == cmCancel) return;
  buffer[sizeof buffer - 1] = 0;
  const int rate = ReadNumber(buffer);
  if (rate < 0 || rate > 100)
    screens.Message("Change Rate", "Invalid Tax Rate.");
  else
    NewRate = static_cast<int16_t>(rate);
}
