// A fleet record rewritten in place in DATABASE.ZDH, so that an order the game has taken is
// not given again when the output phase runs once more.
#include <cstdio>

#include "dosfile.h"
#include "fleetrecord.h"
#include "zdhinout.h"

void WriteFleetRecord(int16_t n) {
  // Only the records the file holds: anything past them would overwrite the starbases.
  if (!File || n < 1 || n > NumFleets) return;
  long at = static_cast<long>(Fleet1Position) + static_cast<long>(sizeof(FLEETS)) * (n - 1);
  if (std::fseek(File, at, SEEK_SET) != 0) return;
  std::fwrite(&Fleets[n], sizeof(FLEETS), 1, File);
  // On the disk before the next order: a rerun after a power cut must find the order cleared.
  std::fflush(File);
  _commit(fileno(File));
}
