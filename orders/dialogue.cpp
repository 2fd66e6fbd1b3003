/*
 * Builds a dialogue as a tree of exchanges and reads it back without playing it. The builder calls
 * append to one list and return the object, so they chain in the order the exchanges are to
 * happen; branches are copied in, so a later change to the branch's own dialogue does not reach
 * them. The readers walk the same tree recursively, and the last function carries a finished
 * step's effect over to the shared fleet records.
 */
#include "dialogue.h"

#include "orderkeys.h"
#include "zdcomm.h"

namespace {

// Appends to both totals, so nested branches land in playing order. An Ask follows its `usual`
// indexes one by one: {0, 0, 1} takes answer 0 twice, then answer 1. Each index must be valid in
// `answers`.
void Usual(const std::vector<Exchange>& dialogue, std::string& keys, long& ms) {
  for (const Exchange& e : dialogue) {
    switch (e.kind) {
      // The numbers held when the keys were made, not those in the records now.
      case Exchange::Send: keys += e.keys.Expected(); break;
      case Exchange::Pause: ms += e.ms; break;
      case Exchange::Await:
      case Exchange::Header: Usual(e.then, keys, ms); break;
      case Exchange::Ask:
        for (int a : e.usual) Usual(e.answers[static_cast<std::size_t>(a)].then, keys, ms);
        break;
      case Exchange::Speed: keys += SpeedAnswerKeys(e.speed); break;
      default: break;
    }
  }
}

}  // namespace

// The reference holds only until the next exchange is added, which may move the vector's contents.
Exchange& Dialogue::Add(Exchange::Kind kind) {
  exchanges_.emplace_back();
  exchanges_.back().kind = kind;
  return exchanges_.back();
}

Dialogue& Dialogue::Send(const Keys& keys) {
  if (keys.Empty()) return *this;
  // Keys typed one after the other are one typing.
  if (!exchanges_.empty() && exchanges_.back().kind == Exchange::Send) exchanges_.back().keys += keys;
  else Add(Exchange::Send).keys = keys;
  return *this;
}

Dialogue& Dialogue::Pause(long ms) {
  Add(Exchange::Pause).ms = ms;
  return *this;
}

Dialogue& Dialogue::Await(const std::string& text, const Dialogue& then) {
  Exchange& e = Add(Exchange::Await);
  e.text = text;
  e.then = then.exchanges_;
  return *this;
}

Dialogue& Dialogue::Reach(const std::string& prompt, bool arrow) {
  Exchange& e = Add(Exchange::Reach);
  e.text = prompt;
  e.arrow = arrow;
  return *this;
}

Dialogue& Dialogue::Ask(const std::string& asks, std::vector<Answer> answers, int escape,
                        std::vector<int> usual, int most) {
  Exchange& e = Add(Exchange::Ask);
  e.asks = asks;
  e.answers = std::move(answers);
  e.escape = escape;
  e.usual = std::move(usual);
  e.most = most;
  return *this;
}

Dialogue& Dialogue::Speed(int record, int speed) {
  Exchange& e = Add(Exchange::Speed);
  e.record = record;
  e.speed = speed;
  return *this;
}

Dialogue& Dialogue::NewNumber(int record) {
  Add(Exchange::NewNumber).record = record;
  return *this;
}

Dialogue& Dialogue::Reissue(const std::string& shown) {
  Add(Exchange::Reissue).text = shown;
  return *this;
}

Dialogue& Dialogue::Header(const std::string& text, const Dialogue& then) {
  Exchange& e = Add(Exchange::Header);
  e.text = text;
  e.then = then.exchanges_;
  return *this;
}

Dialogue& Dialogue::Commands(const std::string& prompt) {
  Add(Exchange::Commands).text = prompt;
  return *this;
}

Dialogue& Dialogue::Mark(const std::string& text) {
  Add(Exchange::Mark).text = text;
  return *this;
}

Dialogue& Dialogue::operator+=(const Dialogue& more) {
  for (const Exchange& e : more.exchanges_) {
    // Through Send, so that typing on both sides of the seam becomes one exchange.
    if (e.kind == Exchange::Send) Send(e.keys);
    else exchanges_.push_back(e);
  }
  return *this;
}

Answer When(const std::string& text, const Dialogue& then, bool again) {
  return Answer{text, then.Exchanges(), again};
}

std::string UsualKeys(const std::vector<Exchange>& dialogue) {
  std::string keys;
  long ms = 0;
  Usual(dialogue, keys, ms);
  return keys;
}

long UsualPauseMs(const std::vector<Exchange>& dialogue) {
  std::string keys;
  long ms = 0;
  Usual(dialogue, keys, ms);
  return ms;
}

bool Holds(const std::vector<Exchange>& dialogue, Exchange::Kind kind) {
  for (const Exchange& e : dialogue) {
    // Looks into every answer, usual or not.
    if (e.kind == kind || Holds(e.then, kind)) return true;
    for (const Answer& a : e.answers)
      if (Holds(a.then, kind)) return true;
  }
  return false;
}

void ApplyEffect(const Step& step) {
  switch (step.effect) {
    case Effect::None: break;
    case Effect::Load: ApplyLoad(Fleets[step.record]); break;
    case Effect::Unload: ApplyUnload(Fleets[step.record]); break;
    // `made` must still head the chain of `fleet`, whose link then passes to the next detached
    // record.
    case Effect::Detach: UnlinkDetached(step.fleet, step.made); break;
    // GivesSpeedOrder reads a negative mission as merged and gives no speed order.
    case Effect::Merge: Fleets[step.record].Mission = -1; break;
  }
}
