#include "orderwalk.h"

#include <cstdio>
#include <map>

#include "capture.h"
#include "clock.h"
#include "conio.h"
#include "fleetrecord.h"
#include "gameyear.h"
#include "modem.h"
#include "orderkeys.h"
#include "ordersgiven.h"
#include "orderwords.h"
#include "prompts.h"

namespace {

// The fleets whose last mission the game asked the speed for; the last fleet whose mission
// was given again.
std::map<int, bool> SpeedAsked;
int LastReorder = 0;

class Conversation {
 public:
  Conversation(EscapeMeans escape, const Step* step) : escape_(escape), step_(step) {}

  // False when ESC ended a reading back.
  bool Run(const std::vector<Exchange>& dialogue) {
    for (const Exchange& e : dialogue)
      if (!One(e)) return false;
    return true;
  }
  bool Reissue() const { return reissue_; }

 private:
  EscapeMeans escape_;
  const Step* step_;       // the step given (nullptr: a list read)
  bool marked_ = false;    // the order's first keys are marked for its answer
  bool reissue_ = false;

  bool Reading() const { return escape_ == EscapeMeans::EndsReading; }

  void Send(const Keys& keys) {
    const std::string text = keys.Text();
    SendString(text.c_str());
    // The game's answer to an order begins with its echo of the order's first keys.
    if (step_ && !marked_ && (!step_->noted.empty() || step_->slotNotes)) {
      KeysTyped(text);
      marked_ = true;
    }
  }

  bool Reach(const Exchange& e) {
    switch (escape_) {
      case EscapeMeans::Recovery: WaitForX(e.text.c_str()); break;
      case EscapeMeans::EndsInput: WaitForY(e.text.c_str()); break;
      case EscapeMeans::EndsReading:
        if (!WaitFor(e.text.c_str())) return false;
        break;
    }
    if (e.arrow) {
      WaitFor("->");
      AnswerEnds();
    }
    return true;
  }

  bool Ask(const Exchange& e) {
    // The game's texts as LookForMany takes them: at most 19 characters each, at most eight
    // answers to a question (the plan's questions hold no more).
    char texts[9][20] = {};
    for (std::size_t i = 0; i < e.answers.size() && i < 8; ++i)
      std::snprintf(texts[i], sizeof texts[i], "%s", e.answers[i].when.c_str());
    for (;;) {
      const int which = LookForMany(texts);
      int a = which - 1;
      if (which == 0) {
        if (Reading()) return false;
        if (e.escape < 0) return true;
        a = e.escape;
      }
      const Answer& answer = e.answers[static_cast<std::size_t>(a)];
      if (!Run(answer.then)) return false;
      if (!answer.again) return true;
    }
  }

  void Speed(const Exchange& e) {
    WaitFor("[");
    int16_t max = 0;
    const bool read = GetNumber(&max) != 0;
    FLEETS& fleet = Fleets[e.record];
    const int speed = SpeedSent(fleet, read, max);
    SendString(SpeedAnswerKeys(speed).c_str());
    GivenOrder order{OrderKind::Speed, FleetSubject(fleet) + ": " + SpeedWords(speed)};
    order.record = e.record;
    order.value = speed;
    NoteOrder(order);
    SpeedAsked[e.record] = true;
  }

  bool One(const Exchange& e) {
    switch (e.kind) {
      case Exchange::Send: Send(e.keys); return true;
      case Exchange::Pause: delay(static_cast<unsigned>(e.ms)); return true;
      case Exchange::Await:
        if (WaitFor(e.text.c_str())) return Run(e.then);
        return !Reading();
      case Exchange::Reach: return Reach(e);
      case Exchange::Ask: return Ask(e);
      case Exchange::Speed: Speed(e); return true;
      case Exchange::NewNumber: {
        int16_t number = 0;
        if (GetNumber(&number)) Fleets[e.record].ZDFleet = number;  // stays 0 when unread
        return true;
      }
      case Exchange::Reissue:
        if (step_ && LookFor("Proceed", e.text.c_str()) && LastReorder != step_->fleet) {
          cputs("\r\nOrder being reissued\r\n");
          LastReorder = step_->fleet;
          reissue_ = true;
        }
        return true;
      case Exchange::Header: {
        HeaderYear header;
        const int came = WaitFor(e.text.c_str(), [&header](char c) { header.Feed(c); });
        CheckGameYear(header.Year());
        return came ? Run(e.then) : true;
      }
      case Exchange::Commands: UserCommands(e.text.c_str()); return true;
      case Exchange::Mark: WriteFile(e.text.c_str()); return true;
    }
    return true;
  }
};

// The order as the receipt keeps it, from the records as they are when it is given.
GivenOrder Given(const Step& step) {
  GivenOrder order{step.kind, (step.fleet ? FleetSubject(Fleets[step.fleet]) + ": " : std::string()) +
                                  step.noted};
  order.record = step.record;
  order.value = step.value;
  if (step.fleet) {
    order.fleet = Fleets[step.record];
    if (step.record != step.fleet) order.source = step.fleet;  // a detach's fleet
  }
  order.merged = step.effect == Effect::Merge;
  if (step.kind == OrderKind::Starbase) order.base = Starbases[step.record];
  return order;
}

// The records the game's taking the step changed, on the disk before the next order: a load,
// an unload or a detach is never given twice.
void WriteChanged(const Step& step) {
  switch (step.effect) {
    case Effect::Load:
    case Effect::Unload: WriteFleetRecord(static_cast<int16_t>(step.record)); break;
    case Effect::Detach:
      WriteFleetRecord(static_cast<int16_t>(step.fleet));
      WriteFleetRecord(static_cast<int16_t>(step.made));
      break;
    default: break;  // a merged fleet is not written back
  }
}

}  // namespace

bool Converse(const std::vector<Exchange>& dialogue, EscapeMeans escape) {
  return Conversation(escape, nullptr).Run(dialogue);
}

void StartSteps() {
  SpeedAsked.clear();
  LastReorder = 0;
}

void GiveStep(const Step& step) {
  if (step.fleet && Fleets[step.fleet].ZDFleet == 0) return;  // a fleet the game did not number
  if (step.unlessSpeedAsked && SpeedAsked[step.fleet]) return;
  for (;;) {
    if (step.asksSpeed) SpeedAsked[step.fleet] = false;
    if (!step.noted.empty()) NoteOrder(Given(step));
    Conversation talk(EscapeMeans::Recovery, &step);
    talk.Run(step.dialogue);
    ApplyEffect(step);
    WriteChanged(step);
    if (!talk.Reissue()) return;
  }
}
