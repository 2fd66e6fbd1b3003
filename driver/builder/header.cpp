// The capture's header: the player's owner id and the game year.
#include <cstring>

#include "capture.h"
#include "sections.h"
#include "zdhinout.h"

int16_t ReadHeader() {
  // The first line with "(" in columns 0 to 78, as in "(Empire #12)".
  int k;
  do {
    NextLine();
    k = GetPosition(0, '(') - 1;
  } while (k >= MaxReptLineLength - 1);

  // The owner id stands 8 columns right of the "(" and ends before the last ")" of the
  // four characters there; with no ")" at most three characters are kept.
  char id[5];
  int n = CopyColumns(id, k + 8, 4);
  const char* close = std::strrchr(id, ')');
  if (close)
    n = static_cast<int>(close - id);
  else if (n > 3)
    n = 3;
  std::memset(MyOwnerId, 0, sizeof MyOwnerId);
  std::memcpy(MyOwnerId, id, static_cast<std::size_t>(n));

  SkipLines(2);
  return NumberAt(13);
}
