// The preview of the output phase's orders: the lines a player reads (the same in zdhinout and
// in the planner's window) and one JSON document for scripts.
#pragma once

#include <string>
#include <vector>

#include "orderplan.h"

extern const char NoOrdersText[];  // "No orders to send."

// Each step in words, the keystrokes under it, then the totals; "No orders to send." alone
// when the plan holds no order.
std::vector<std::string> PreviewLines(const OrderPlan& plan);
// {"orders": [{"kind", "subject", "words", "keys", "order", "dialogue"}...], "orderCount",
// "keystrokes", "leastMilliseconds"}; "keys" are the bytes the game receives when it asks as
// it usually does. A step whose answers the records cannot tell also holds "unforeseen" (those
// questions in words), a step the phase may leave out "leftOut" and one it may give twice
// "givenAgain" (when, in words). "dialogue" is the step's pattern, a list of:
// - a string: bytes typed as they stand;
// - {"number": K, "expected": "9"}: the number the game gave the fleet detached in step K;
// - {"speed": N}: " S\r" with S from 1 to N, the fleet's speed within the game's maximum;
// - {"question": words, "answers": [{"when": text, "then": [...], "again": bool}...],
//   "usual": [i...], "most": M}: the answer the game's text brings, typed when it comes; an
//   answer with "again" brings the question once more (at most M times; 0: no limit); "usual"
//   the answers the game usually brings, in order.
std::string PreviewJson(const OrderPlan& plan);
// "45.3 seconds", "2 minutes 5.0 seconds"
std::string DurationText(long ms);
