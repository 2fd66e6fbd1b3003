// Starbase orders: moves and halts, given from the main command prompt.
#include "issueorders.h"
#include "modem.h"
#include "ordersgiven.h"
#include "orderwords.h"
#include "prompts.h"

// Goes to the main command prompt, then gives each starbase's order in turn, noting it before its
// keys are typed.
void StarbaseOrders() {
  SendString(ToMainKeys);
  WaitForX("MAIN COMMAND");
  for (int s = 1; s <= NumStarbases; ++s) {
    std::string keys = StarbaseKeys(s);
    // An empty key string means nothing is noted or typed for this starbase.
    if (keys.empty()) continue;
    GivenOrder given{GivenOrder::Starbase, StarbaseSubject(s) + ": " + StarbaseWords(Starbases[s])};
    given.record = s;
    given.base = Starbases[s];
    NoteOrder(given);
    SendString(keys.c_str());
    KeysTyped(keys);
    WaitForX("MAIN COMMAND");
    WaitFor("->");
    AnswerEnds();
  }
}
