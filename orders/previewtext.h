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
// {"orders": [{"kind", "subject", "words", "keys", "order"}...], "orderCount", "keystrokes",
// "leastMilliseconds"}; "keys" are the bytes the game receives. A step whose answers the game
// may ask otherwise also holds "unforeseen" (those questions in words) and "variants" (the
// bytes the game then receives for the step instead).
std::string PreviewJson(const OrderPlan& plan);
// "45.3 seconds", "2 minutes 5.0 seconds"
std::string DurationText(long ms);
