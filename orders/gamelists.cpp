/*
 * Composes the dialogues that fetch the game's lists, each a chain of typed keys, awaited prompts
 * and questions. The record counts passed in only choose the usual answers, which feed the key
 * preview; the other answers stay in the dialogue for when the game asks differently.
 */
#include "gamelists.h"

#include <algorithm>

#include "orderkeys.h"
#include "zdcomm.h"

Dialogue StatusReportList() {
  return Dialogue().Send(StatusReportKeys).Reach("MAIN COMMAND", false);
}

Dialogue StarbaseList(int starbases) {
  // The list stops at the end of every page of eight; at the starbase prompt or at the game's
  // "non-stop" question it is left.
  const int pages = std::max(1, (starbases + 7) / 8);
  // One Return for each page, then the starbase prompt: 9 starbases give {0, 0, 1}.
  std::vector<int> usual(static_cast<std::size_t>(pages), 0);
  usual.push_back(1);
  Dialogue listed;
  listed.Send(StarbaseInfoKeys)
      .Ask("the pages of the starbase list",
           {When("Press Return", Dialogue().Send(ReturnKey), true),
            When("STARBASE COMMAND", Dialogue().Send(StarbasesDoneKeys)),
            When("non-stop", Dialogue().Send(StarbasesNonstopKeys))},
           -1, usual, MaxStarbases / 8 + 1);
  Dialogue none;
  none.Mark("\nListing starbases").Send(StarbasesDoneKeys);
  return Dialogue()
      .Send(StarbaseMenuKeys)
      .Reach("STARBASE COMMAND", false)
      .Send(StarbaseListKeys)
      .Ask("starbases or none", {When("List starbases", listed), When("no starbases", none)}, 1,
           {starbases > 0 ? 0 : 1})
      .Reach("MAIN COMMAND", false);
}

// The first question is answered once and the second takes whatever follows. With 6 fleets the
// usual end is the fleet prompt, with 7 another "Press Return", whose keys also leave the menu.
Dialogue FleetList(int fleets) {
  return Dialogue()
      .Send(FleetMenuKeys)
      .Reach("FLEET COMMAND", false)
      .Send(FleetListKeys)
      .Ask("the fleet list's first page",
           {When("Press Return", Dialogue().Send(ReturnKey)),
            When("non-stop", Dialogue().Send(NonstopKeys))},
           1, {0})
      .Ask("the fleet list's end",
           {When("Press Return", Dialogue().Send(FleetListDoneKeys)),
            When("FLEET COMMAND", Dialogue().Send(FleetMenuDoneKeys))},
           1, {fleets > 6 ? 0 : 1})
      .Reach("MAIN COMMAND", false);
}
