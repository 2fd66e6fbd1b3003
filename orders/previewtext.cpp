/*
 * Renders an OrderPlan in two forms: text lines for a reader and a JSON document for scripts. Both
 * walk the steps in plan order and take the totals from the plan without recounting them. The text
 * shows keys through ShownKeys, while the JSON carries what ReceivedKeys returns, escaped by
 * Quoted.
 */
#include "previewtext.h"

#include <cstdio>

#include "keystrokes.h"

const char NoOrdersText[] = "No orders to send.";

namespace {

// Returns the text as a JSON string, surrounding quotes included.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    char hex[8];
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        // Control bytes and the bytes of the game's 8-bit character set as code points, so
        // that the document stays plain ASCII.
        if (c < 0x20 || c >= 0x7F) {
          std::snprintf(hex, sizeof hex, "\\u%04x", c);
          out += hex;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace

std::string DurationText(long ms) {
  char text[64];
  // Rounds to the nearest tenth of a second: 45250 ms gives 453, shown as 45.3.
  const long tenths = (ms + 50) / 100;
  // Testing the rounded value keeps "60.0 seconds" from appearing: 59960 ms becomes 600 tenths and
  // reads "1 minute 0.0 seconds". Likewise 125000 ms is 1250 tenths: 2 minutes, with 50 tenths
  // left for "5.0".
  if (tenths < 600)
    std::snprintf(text, sizeof text, "%ld.%ld seconds", tenths / 10, tenths % 10);
  else
    std::snprintf(text, sizeof text, "%ld minute%s %ld.%ld seconds", tenths / 600,
                  tenths / 600 == 1 ? "" : "s", tenths % 600 / 10, tenths % 10);
  return text;
}

std::vector<std::string> PreviewLines(const OrderPlan& plan) {
  // The count of orders decides, not the list: a plan holding only moves between prompts also ends
  // here.
  if (plan.orders == 0) return {NoOrdersText};
  std::vector<std::string> lines;
  for (const PlannedOrder& s : plan.steps) {
    // Parentheses set the moves between prompts apart from real orders.
    lines.push_back(s.order ? s.words : "(" + s.words + ")");
    if (!s.keys.empty()) lines.push_back("    " + ShownKeys(s.keys));
    if (!s.unforeseen.empty()) lines.push_back("    (" + s.unforeseen + ")");
  }
  lines.push_back("");
  lines.push_back(std::to_string(plan.orders) + (plan.orders == 1 ? " order, " : " orders, ") +
                  std::to_string(plan.keystrokes) + " keystrokes, at least " +
                  DurationText(plan.leastMs) + " of typing and pauses.");
  lines.push_back("Answers to the game's questions are shown as the game usually asks them.");
  return lines;
}

// A plan without orders still gives a complete document, with its steps, if any, and the totals.
std::string PreviewJson(const OrderPlan& plan) {
  std::string out = "{\"orders\": [";
  bool first = true;
  for (const PlannedOrder& s : plan.steps) {
    out += first ? "\n" : ",\n";
    first = false;
    out += "  {\"kind\": " + Quoted(s.kind) + ", \"subject\": " + Quoted(s.subject) +
           ", \"words\": " + Quoted(s.words) + ", \"keys\": " + Quoted(ReceivedKeys(s.keys)) +
           ", \"order\": " + (s.order ? "true" : "false");
    // Variants are written only together with the questions that explain them.
    if (!s.unforeseen.empty()) {
      out += ", \"unforeseen\": " + Quoted(s.unforeseen) + ", \"variants\": [";
      for (std::size_t v = 0; v < s.variants.size(); ++v)
        out += (v ? ", " : "") + Quoted(ReceivedKeys(s.variants[v]));
      out += "]";
    }
    out += "}";
  }
  out += "\n], \"orderCount\": " + std::to_string(plan.orders) +
         ", \"keystrokes\": " + std::to_string(plan.keystrokes) +
         ", \"leastMilliseconds\": " + std::to_string(plan.leastMs) + "}\n";
  return out;
}
