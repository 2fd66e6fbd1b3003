// A step of the output phase as a small dialogue with the game: the keys to type, the texts to
// wait for, the game's questions with their answers, and the slots only the game fills (its
// maximum speed, a new fleet's number, a mission given again after a summary that differs).
// orders/ builds the steps; the driver carries them out, the preview prints them.
#pragma once

#include <string>
#include <vector>

#include "keystrokes.h"
#include "orderkind.h"

struct Answer;

struct Exchange {
  enum Kind {
    Send,       // types `keys`
    Pause,      // waits `ms` before going on
    Await,      // waits for `text`, then `then`; ESC goes on without them
    Reach,      // the command prompt `text` (and "->" after it when `arrow`), which must come
    Ask,        // the first of the answers' texts to come: that answer, and the question again
                // when the answer says so; ESC takes answer `escape` (-1: none)
    Speed,      // "[" and the game's maximum; fleet `record`'s speed within it typed (a slot)
    NewNumber,  // the number the game gives the new fleet of record `record` (a slot)
    Reissue,    // the game's summary shows `text` before "Proceed", or the mission is given again
    Header,     // `text`, the game's year read on the way and checked; `then` when it came
    Commands,   // the player's own commands at the prompt `text`
    Mark,       // `text` into the capture, a marker of the driver's own
  };
  Kind kind = Send;
  Keys keys;
  std::string text;
  long ms = 0;
  int record = 0;
  bool arrow = false;
  std::vector<Exchange> then;
  std::vector<Answer> answers;
  int escape = -1;
  // An Ask: the answers the game usually brings, in order; the times answers that ask again
  // can come at most; what it asks, in words.
  std::vector<int> usual;
  int most = 1;
  std::string asks;
  // A Speed: the speed sent when the game's maximum allows it.
  int speed = 0;
};

struct Answer {
  std::string when;  // the game's text that brings it
  std::vector<Exchange> then;
  bool again = false;  // the game asks once more after it
};

// A dialogue piece by piece.
class Dialogue {
 public:
  Dialogue& Send(const Keys& keys);
  Dialogue& Pause(long ms);
  Dialogue& Await(const std::string& text, const Dialogue& then = {});
  Dialogue& Reach(const std::string& prompt, bool arrow = true);
  Dialogue& Ask(const std::string& asks, std::vector<Answer> answers, int escape,
                std::vector<int> usual, int most = 1);
  Dialogue& Speed(int record, int speed);
  Dialogue& NewNumber(int record);
  Dialogue& Reissue(const std::string& shown);
  Dialogue& Header(const std::string& text, const Dialogue& then);
  Dialogue& Commands(const std::string& prompt);
  Dialogue& Mark(const std::string& text);
  Dialogue& operator+=(const Dialogue& more);
  const std::vector<Exchange>& Exchanges() const { return exchanges_; }

 private:
  Exchange& Add(Exchange::Kind kind);
  std::vector<Exchange> exchanges_;
};
// An answer to a question: the game's text, what is typed then, and whether it asks again.
Answer When(const std::string& text, const Dialogue& then = {}, bool again = false);

// What a record's taking the order does to the fleet records, once its dialogue is over.
enum class Effect {
  None,
  Load,    // record `record`'s transports loaded
  Unload,
  Detach,  // record `made` out of fleet `fleet`'s chain of detaches
  Merge,   // record `record` gone into the fleet it joined
};

struct Step {
  OrderKind kind = OrderKind::Move;
  std::string subject;  // "Tax rate", "Praora IV at 10,12", "Fleet 7", "New fleet from 5", ...
  std::string words;    // "Fleet 7: bombard the world at 12,9"
  bool order = true;    // false for the moves between the game's prompts
  std::vector<Exchange> dialogue;
  // The questions whose answers the records cannot tell, in words ("" when there are none).
  std::string unforeseen;

  // The fleet whose orders these are: the step is left out when the game has no number for
  // it. The record the order is for (a detach: the new fleet's). A value the receipt judges
  // (the tax rate, the transports, the ROE).
  int fleet = 0;
  int record = 0;
  int value = 0;  // the receipt's read-back: 1 when it reads the status report
  Effect effect = Effect::None;
  int made = 0;  // a detach: the new fleet's record
  // The receipt keeps the order as given, in these words after the fleet's number (or the
  // subject); empty: the step is no order the receipt keeps (a speed order is kept by its
  // slot, once the game has said its maximum).
  std::string noted;
  bool slotNotes = false;  // the order is noted by its slot (a speed order)
  // A mission whose journey may ask the fleet's speed; a speed order left out when it did.
  bool asksSpeed = false;
  bool unlessSpeedAsked = false;

  // The keys the game receives when it asks as it usually does (SendString's form), and the
  // pauses besides the pacing of the keys.
  std::string keys;
  long pauseMs = 0;
};

// The usual keys and pauses of a dialogue: each question answered as the game usually asks it.
std::string UsualKeys(const std::vector<Exchange>& dialogue);
long UsualPauseMs(const std::vector<Exchange>& dialogue);
// Whether the dialogue holds an exchange of this kind, in a question's answers too.
bool Holds(const std::vector<Exchange>& dialogue, Exchange::Kind kind);
// What the game's taking the step does to the fleet records (in the walk's copy and in the
// output phase alike). A detach's new fleet has its number by then.
void ApplyEffect(const Step& step);
