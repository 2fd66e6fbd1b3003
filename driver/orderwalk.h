// The steps of the output phase carried out at the game: their keys typed, the game's texts
// waited for and its questions answered as they come, the slots filled from what it says. The
// orders are noted for the receipt as they are given, and what the game's taking one does to
// the fleet records is written into DATABASE.ZDH at once.
#pragma once

#include <vector>

#include "dialogue.h"

// What ESC at a wait for the game means.
enum class EscapeMeans {
  Recovery,     // the output phase's orders: the player brings the game to the prompt
  EndsInput,    // the input phase is abandoned
  EndsReading,  // the read-back for the receipt ends
};

// A dialogue that gives no order (the game's lists); false when ESC ended the reading.
bool Converse(const std::vector<Exchange>& dialogue, EscapeMeans escape);
// One step of the output phase, left out when the game has no number for its fleet or when
// the fleet's mission asked for its speed already; a mission the game's summary shows
// otherwise is given once more (once for a fleet).
void GiveStep(const Step& step);
// Before the first step of a phase: no mission given again yet, no speed asked.
void StartSteps();
