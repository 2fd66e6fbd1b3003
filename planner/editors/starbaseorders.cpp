/*
 * Takes a starbase order from the dialog to the game's Starbases table. StarbaseOrders repeats the
 * dialog until the entry passes CheckStarbaseOrder or the player cancels. One record outlives all
 * the rounds, so entries survive a refusal or a visit to the map.
 */
#include "starbaseorders.h"

#include <cstdio>

#include "numbers.h"
#include "ordermessages.h"
#include "orderscreens.h"
#include "plannerstate.h"
#include "tvcommands.h"
#include "zdcomm.h"

namespace {

constexpr int BadCoordinates = 6;
constexpr int BadStarbaseNumber = 13;

template <std::size_t N>
void SetNumber(char (&field)[N], int value) {
  std::snprintf(field, N, "%d", value);
}

}  // namespace

int CheckStarbaseOrder(const STARBASEDATA& data) {
  int ErrorNo = 0;
  // The range test on z must stay ahead of the Starbases lookup, which it guards; entries run from
  // 1 to NumStarbases.
  const int z = ReadNumber(data.Number);
  const int x = ReadNumber(data.XCord);
  const int y = ReadNumber(data.YCord);
  // A number the game's starbase list did not show names no starbase of the player's.
  if (z < 1 || z > NumStarbases || Starbases[z].XCord == 0) ErrorNo = BadStarbaseNumber;
  // Only a move needs a target on the map. This test comes last, so its number replaces an earlier
  // 13.
  if (data.Mission == 0 && (x < 1 || x > MaxXCord || y < 1 || y > MaxYCord))
    ErrorNo = BadCoordinates;
  return ErrorNo;
}

void StarbaseOrders(TOrderScreens& screens) {
  int ErrorNo = -1;   // no answer yet
  STARBASEDATA data;
  while (NumStarbases != 0 && ErrorNo != 0) {
    const int result = screens.StarbaseOrdersScreen(&data);
    if (result == cmCancel) return;
    if (result == cmYes) {
      screens.GalaxyMap(4, ReadNumber(data.Number));
      // A 0 from the map means no pick, so the typed coordinate stays.
      if (ReturnX != 0) SetNumber(data.XCord, ReturnX);
      if (ReturnY != 0) SetNumber(data.YCord, ReturnY);
      continue;
    }
    if (result != cmOK) continue;
    ErrorNo = CheckStarbaseOrder(data);
    if (ErrorNo != 0) {
      screens.Message("Starbase Orders", OrderMessage(ErrorNo));
      continue;
    }
    // A halt takes whatever the coordinate fields hold, 0 when empty.
    STARBASES& base = Starbases[ReadNumber(data.Number)];
    // The table counts from 1: move, 0 in the dialog, is stored as 1, and halt as 2.
    base.Mission = static_cast<int16_t>(data.Mission + 1);
    base.XDest = static_cast<int16_t>(ReadNumber(data.XCord));
    base.YDest = static_cast<int16_t>(ReadNumber(data.YCord));
  }
}
