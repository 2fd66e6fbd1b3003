// Mission orders: the new mission with its destination, the game's questions that follow it,
// and the check of the game's summary, which gives an order the game did not take once more.
#include <cstdio>

#include "conio.h"
#include "issueorders.h"
#include "modem.h"
#include "ordersgiven.h"
#include "orderwords.h"
#include "prompts.h"

char OrderText[32] = "";
int16_t LastReorder = 0;

bool GiveMission(int n, bool& speedAsked) {
  FLEETS& fleet = Fleets[n];
  MissionOrder order = MissionKeys(n);
  speedAsked = false;
  GivenOrder given{GivenOrder::Mission, FleetSubject(fleet) + ": " + MissionWords(fleet, order.merged)};
  given.record = n;
  given.fleet = fleet;
  given.merged = order.merged;
  NoteOrder(given);
  std::snprintf(OrderText, sizeof OrderText, "%s", order.text.c_str());
  SendString(order.keys.c_str());
  KeysTyped(order.keys);
  if (order.merged) fleet.Mission = -1;  // gone into the fleet it joined; not written back

  if (fleet.Mission == 2 && LookFor("next closest system", "Destination is")) SendString(NextClosestKeys);

  if (fleet.Mission == 14) {  // rendezvous
    switch (LookForMany(List4)) {
      case 1: SendString(RendezvousKeys); break;  // "to rendezvous"
      case 3: SendString(ReturnKey); break;   // "will accomplish"
      default: break;                      // "Destination is", or ESC
    }
  }

  if (fleet.Mission > 0) {
    switch (LookForMany(List2)) {
      case 3:  // "speed for this"
        AnswerSpeedQuestion(fleet);
        speedAsked = true;
        break;
      case 4: break;                               // "this year"
      default: SendString(ReturnKey); break;           // "wish to merge", "ROE", or ESC
    }
  }

  bool again = false;
  if (fleet.Mission >= 0 && LookFor("NEW ORDERS:", "Press Return")) {
    // The summary shows the order meant before its "Proceed", or the game did not take it.
    if (LookFor("Proceed", OrderText) && LastReorder != n) {
      cputs("\r\nOrder being reissued\r\n");
      LastReorder = static_cast<int16_t>(n);
      again = true;
    }
    SendString(ReturnKey);
  }

  SendString(ReturnKey);
  BackAtFleetCommand();
  return again;
}
