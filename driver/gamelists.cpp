/*
 * Sends the keystrokes for three of the game's lists, each method waiting for a known text before
 * it types on. Must, Either and Many wrap the modem waits and share escaped_. With escapeEnds_
 * set, the first wait that fails sets it, and from then on no list sends a key and each returns
 * false.
 */
#include "gamelists.h"

#include <cstdio>

#include "capture.h"
#include "modem.h"
#include "orderkeys.h"

bool GameLists::Must(const char* text) {
  if (!escapeEnds_) return WaitForY(text);
  if (!escaped_ && !WaitFor(text)) escaped_ = true;
  return !escaped_;
}

int GameLists::Either(const char* first, const char* second) {
  if (escaped_) return 0;
  if (!escapeEnds_) return LookFor(first, second) ? 1 : 2;
  // snprintf cuts each text to 19 characters to fit its row; the third row stays all zero.
  char pair[3][20] = {};
  std::snprintf(pair[0], sizeof pair[0], "%s", first);
  std::snprintf(pair[1], sizeof pair[1], "%s", second);
  const int which = LookForMany(pair);
  if (which == 0) escaped_ = true;
  return which;
}

int GameLists::Many(TextList list) {
  if (escaped_) return 0;
  const int which = LookForMany(list);
  if (which == 0 && escapeEnds_) escaped_ = true;
  return which;
}

bool GameLists::StatusReport() {
  if (escaped_) return false;
  SendString(StatusReportKeys);
  return Must("MAIN COMMAND");
}

bool GameLists::Starbases() {
  if (escaped_) return false;
  SendString(StarbaseMenuKeys);
  if (!Must("STARBASE COMMAND")) return false;
  SendString(StarbaseListKeys);
  const int listed = Either("List starbases", "no starbases");
  if (listed == 1) {
    SendString(StarbaseInfoKeys);
    while ((Segment = Many(List5)) == 1) SendString(ReturnKey);
    // A 0 sends no key here; Must alone then settles the result.
    if (Segment == 2)
      SendString(StarbasesDoneKeys);
    else if (Segment == 3)
      SendString(StarbasesNonstopKeys);
  } else if (listed == 2) {
    // ReadStarbaseList skips forward to these words, so an empty list needs them in the capture
    // too.
    WriteFile("\nListing starbases");
    SendString(StarbasesDoneKeys);
  }
  return Must("MAIN COMMAND");
}

bool GameLists::Fleets() {
  if (escaped_) return false;
  SendString(FleetMenuKeys);
  if (!Must("FLEET COMMAND")) return false;
  SendString(FleetListKeys);
  int first = Either("Press Return", "non-stop");
  if (first == 0) return false;
  SendString(first == 1 ? ReturnKey : NonstopKeys);
  int last = Either("Press Return", "FLEET COMMAND");
  if (last == 0) return false;
  SendString(last == 1 ? FleetListDoneKeys : FleetMenuDoneKeys);
  return Must("MAIN COMMAND");
}
