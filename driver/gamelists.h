// The game's own lists that the input phase records and that the output phase reads back for
// its receipt: the keystrokes that ask for them and the texts that end them. Each list starts
// and ends at the game's main command prompt.
#pragma once

#include "prompts.h"

class GameLists {
 public:
  // In the input phase ESC at a wait abandons the phase, as at its every other wait; in the
  // read-back (escapeEnds) it ends the reading: the list and those after it are skipped.
  explicit GameLists(bool escapeEnds) : escapeEnds_(escapeEnds) {}

  bool StatusReport();  // the empire status report (the tax rate), g;p
  bool Starbases();     // the starbase list, f;s;s (a marker line when there are none)
  bool Fleets();        // the fleet list, f;f;i;1
  bool Escaped() const { return escaped_; }

 private:
  bool Must(const char* text);
  // 1 when `first` comes first, 2 when `second` does; ESC gives 2 in the input phase (as if
  // `second` had come) and 0 in the read-back.
  int Either(const char* first, const char* second);
  int Many(TextList list);

  bool escapeEnds_;
  bool escaped_ = false;
};
