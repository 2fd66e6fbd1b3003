// A fleet record rewritten in place in DATABASE.ZDH, so that an order the game has taken is
// not given again when the output phase runs once more.
#include <cstdio>

#include "issueorders.h"
#include "zdhinout.h"

void WriteFleetRecord(int16_t n) {
  // Only the records the file holds: anything past them would overwrite the starbases.
  if (!File || n < 1 || n > NumFleets) return;
  long at = static_cast<long>(Fleet1Position) + static_cast<long>(sizeof(FLEETS)) * (n - 1);
  if (std::fseek(File, at, SEEK_SET) != 0) return;
  std::fwrite(&Fleets[n], sizeof(FLEETS), 1, File);
  std::fflush(File);
}
