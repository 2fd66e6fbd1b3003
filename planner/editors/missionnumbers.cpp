/*
 * Lays the mission menu out in four columns read downwards: row 1 shows entries 1, 5, 9 and 13.
 */
#include "missionnumbers.h"

#include <cstdio>

#include "zdcomm.h"

std::string MissionNumbersRow(int Row) {
  if (Row < 0 || Row >= MissionNumberRows) return {};
  char line[80];
  std::snprintf(line, sizeof line, "%-16s %-16s %-16s %-16s", MissionMenu[Row],
                MissionMenu[Row + 4], MissionMenu[Row + 8], MissionMenu[Row + 12]);
  return line;
}
