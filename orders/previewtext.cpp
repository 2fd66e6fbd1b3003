/*
 * Renders a finished order plan as text: indented lines for a player, or one JSON document for
 * scripts. Both forms walk the plan's steps in order and take the totals as the plan holds them,
 * changing nothing in it. The JSON is put together by hand, so free text has to pass through the
 * quoting helper, and the dialogue is written by a function that calls itself for the follow-ups
 * and answers nested in it. A map from new fleet records to detach steps is built first and handed
 * down that recursion.
 */
#include "previewtext.h"

#include <cstdio>
#include <map>

#include "keystrokes.h"

const char NoOrdersText[] = "No orders to send.";

namespace {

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

// The steps' new fleets: the record of each and the step that detached it.
using NewFleets = std::map<int, std::size_t>;

std::string Parts(const std::vector<Exchange>& dialogue, const NewFleets& made);

std::string KeysParts(const Keys& keys, const NewFleets& made) {
  std::string out;
  for (const Keys::Part& p : keys.Parts()) {
    if (!out.empty()) out += ", ";
    // Record 0 marks plain text. A record that no step of this plan detaches is not in the map,
    // and its expected number is then written as ordinary keys.
    auto it = p.record ? made.find(p.record) : made.end();
    if (it != made.end())
      out += "{\"number\": " + std::to_string(it->second) + ", \"expected\": \"" +
             std::to_string(p.expected) + "\"}";
    else
      out += Quoted(ReceivedKeys(p.record ? std::to_string(p.expected) : p.text));
  }
  return out;
}

// Returns list items without the enclosing brackets, which the caller adds. That lets the
// follow-ups of Await and Header be spliced into the same list, their prompts left out.
std::string Parts(const std::vector<Exchange>& dialogue, const NewFleets& made) {
  std::string out;
  // Empty parts are dropped here, so a wait with nothing typed after it leaves no stray comma.
  auto add = [&out](const std::string& part) {
    if (part.empty()) return;
    if (!out.empty()) out += ", ";
    out += part;
  };
  for (const Exchange& e : dialogue) {
    switch (e.kind) {
      case Exchange::Send: add(KeysParts(e.keys, made)); break;
      case Exchange::Await:
      case Exchange::Header: add(Parts(e.then, made)); break;
      case Exchange::Speed: add("{\"speed\": " + std::to_string(e.speed) + "}"); break;
      case Exchange::Ask: {
        std::string q = "{\"question\": " + Quoted(e.asks) + ", \"answers\": [";
        for (std::size_t a = 0; a < e.answers.size(); ++a) {
          const Answer& answer = e.answers[a];
          q += std::string(a ? ", " : "") + "{\"when\": " + Quoted(answer.when) + ", \"then\": [" +
               Parts(answer.then, made) + "], \"again\": " + (answer.again ? "true" : "false") + "}";
        }
        // These are positions in the answers list just written, counted from 0.
        q += "], \"usual\": [";
        for (std::size_t u = 0; u < e.usual.size(); ++u) q += (u ? ", " : "") + std::to_string(e.usual[u]);
        q += "], \"most\": " + std::to_string(e.most) + "}";
        add(q);
        break;
      }
      // Other kinds add no item; a Reissue shows up only as "givenAgain" in PreviewJson.
      default: break;
    }
  }
  return out;
}

}  // namespace

std::string DurationText(long ms) {
  char text[64];
  // Rounded to tenths before the form is chosen: 59960 ms gives 600 tenths and so "1 minute 0.0
  // seconds", not "60.0 seconds".
  const long tenths = (ms + 50) / 100;
  if (tenths < 600)
    std::snprintf(text, sizeof text, "%ld.%ld seconds", tenths / 10, tenths % 10);
  else
    std::snprintf(text, sizeof text, "%ld minute%s %ld.%ld seconds", tenths / 600,
                  tenths / 600 == 1 ? "" : "s", tenths % 600 / 10, tenths % 10);
  return text;
}

std::vector<std::string> PreviewLines(const OrderPlan& plan) {
  // Tests the order count, not the steps, because PlanOrders adds opening and leaving steps even
  // when there is nothing to order.
  if (plan.orders == 0) return {NoOrdersText};
  std::vector<std::string> lines;
  for (const Step& s : plan.steps) {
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

std::string PreviewJson(const OrderPlan& plan) {
  NewFleets made;
  // The index stored is also the step's position in "orders", counted from 0, because the loop
  // below writes every step, order or not. Skipping one there would break the "number" references.
  for (std::size_t i = 0; i < plan.steps.size(); ++i)
    if (plan.steps[i].kind == OrderKind::Detach) made[plan.steps[i].made] = i;
  std::string out = "{\"orders\": [";
  bool first = true;
  for (const Step& s : plan.steps) {
    out += first ? "\n" : ",\n";
    first = false;
    out += "  {\"kind\": " + Quoted(KindName(s.kind)) + ", \"subject\": " + Quoted(s.subject) +
           ", \"words\": " + Quoted(s.words) + ", \"keys\": " + Quoted(ReceivedKeys(s.keys)) +
           ", \"order\": " + (s.order ? "true" : "false");
    if (!s.unforeseen.empty()) out += ", \"unforeseen\": " + Quoted(s.unforeseen);
    if (Holds(s.dialogue, Exchange::Reissue))
      out += ", \"givenAgain\": \"once, when the game's summary shows other orders\"";
    // The new fleet's case comes first, so a speed step to which both apply gets one "leftOut"
    // key, not two.
    if (made.count(s.fleet))
      out += ", \"leftOut\": \"when the game's number for the new fleet could not be read\"";
    else if (s.unlessSpeedAsked)
      out += ", \"leftOut\": \"when the game asked for the speed during the mission\"";
    out += ", \"dialogue\": [" + Parts(s.dialogue, made) + "]}";
  }
  // "orderCount" can be smaller than the length of "orders", which also holds moves and other
  // steps that are no orders.
  out += "\n], \"orderCount\": " + std::to_string(plan.orders) +
         ", \"keystrokes\": " + std::to_string(plan.keystrokes) +
         ", \"leastMilliseconds\": " + std::to_string(plan.leastMs) + "}\n";
  return out;
}
