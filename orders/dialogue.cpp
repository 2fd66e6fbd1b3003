#include "dialogue.h"

#include "orderkeys.h"
#include "zdcomm.h"

namespace {

Exchange Of(Exchange::Kind kind) {
  Exchange e;
  e.kind = kind;
  return e;
}

void Usual(const std::vector<Exchange>& dialogue, std::string& keys, long& ms) {
  for (const Exchange& e : dialogue) {
    switch (e.kind) {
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

Dialogue& Dialogue::Send(const Keys& keys) {
  if (keys.Empty()) return *this;
  // Keys typed one after the other are one typing.
  if (!exchanges_.empty() && exchanges_.back().kind == Exchange::Send) {
    exchanges_.back().keys += keys;
    return *this;
  }
  Exchange e = Of(Exchange::Send);
  e.keys = keys;
  exchanges_.push_back(e);
  return *this;
}

Dialogue& Dialogue::Pause(long ms) {
  Exchange e = Of(Exchange::Pause);
  e.ms = ms;
  exchanges_.push_back(e);
  return *this;
}

Dialogue& Dialogue::Await(const std::string& text, const Dialogue& then) {
  Exchange e = Of(Exchange::Await);
  e.text = text;
  e.then = then.exchanges_;
  exchanges_.push_back(e);
  return *this;
}

Dialogue& Dialogue::Reach(const std::string& prompt, bool arrow) {
  Exchange e = Of(Exchange::Reach);
  e.text = prompt;
  e.arrow = arrow;
  exchanges_.push_back(e);
  return *this;
}

Dialogue& Dialogue::Ask(const std::string& asks, std::vector<Answer> answers, int escape,
                        std::vector<int> usual, int most) {
  Exchange e = Of(Exchange::Ask);
  e.asks = asks;
  e.answers = std::move(answers);
  e.escape = escape;
  e.usual = std::move(usual);
  e.most = most;
  exchanges_.push_back(e);
  return *this;
}

Dialogue& Dialogue::Speed(int record, int speed) {
  Exchange e = Of(Exchange::Speed);
  e.record = record;
  e.speed = speed;
  exchanges_.push_back(e);
  return *this;
}

Dialogue& Dialogue::NewNumber(int record) {
  Exchange e = Of(Exchange::NewNumber);
  e.record = record;
  exchanges_.push_back(e);
  return *this;
}

Dialogue& Dialogue::Reissue(const std::string& shown) {
  Exchange e = Of(Exchange::Reissue);
  e.text = shown;
  exchanges_.push_back(e);
  return *this;
}

Dialogue& Dialogue::Header(const std::string& text, const Dialogue& then) {
  Exchange e = Of(Exchange::Header);
  e.text = text;
  e.then = then.exchanges_;
  exchanges_.push_back(e);
  return *this;
}

Dialogue& Dialogue::Commands(const std::string& prompt) {
  Exchange e = Of(Exchange::Commands);
  e.text = prompt;
  exchanges_.push_back(e);
  return *this;
}

Dialogue& Dialogue::Mark(const std::string& text) {
  Exchange e = Of(Exchange::Mark);
  e.text = text;
  exchanges_.push_back(e);
  return *this;
}

Dialogue& Dialogue::operator+=(const Dialogue& more) {
  for (const Exchange& e : more.exchanges_) {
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
    case Effect::Detach: UnlinkDetached(step.fleet, step.made); break;
    case Effect::Merge: Fleets[step.record].Mission = -1; break;
  }
}
