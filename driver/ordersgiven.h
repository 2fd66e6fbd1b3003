// The orders the output phase gave in this game year, in the order it gave them, with the
// game's answer to each and what the game's own lists show once the game has taken each one.
// The orders of earlier runs of the year come first (GIVEN.ZDH). The receipt judges them.
#pragma once

#include <string>
#include <vector>

#include "orderkind.h"
#include "zdcomm.h"

struct GivenOrder {
  OrderKind kind;         // a world's build queue is kept as its Clear
  std::string words;      // in the preview's words: "Fleet 2: unload 3 troop transports"
  int record = 0;         // the fleet record (of a detach: the new fleet's), or the starbase
  int source = 0;         // a detach: the record of the fleet it came from
  int value = 0;          // the tax rate; the transports loaded or unloaded; the ROE; the speed sent
  FLEETS fleet{};         // a mission: the record as ordered; a detach: the new fleet's units
  bool merged = false;    // a join that merges the two fleets at once
  STARBASES base{};       // a starbase order
  std::string answer{};   // the game's own words after the order's keys (gameanswer.h)
};

extern std::vector<GivenOrder> OrdersGiven;
// The fleet records as the year's first output run found them in DATABASE.ZDH, before any order.
extern std::vector<FLEETS> FleetsAtStart;

// Starts the run's list: the orders that earlier runs of CurrYear gave (GIVEN.ZDH) and the
// fleets as the first of them found them; in a year's first run nothing, the fleets as they
// are now.
void StartOrdersGiven();
// The kinds of these orders, in order.
std::vector<OrderKind> KindsOf(const std::vector<GivenOrder>& orders);
// Adds an order. An order given again to the same fleet, world or starbase (a mission given
// once more after the game's summary; in a rerun every order but loads, unloads and detaches)
// takes the place of the earlier one. The game's
// bytes from now on are the order's answer, unless an order's dialogue is already under way
// (a mission's speed question is the mission's).
void NoteOrder(const GivenOrder& order);
// The keys of the order being given, or of the order noted next (a speed order is noted once
// the game has said its maximum), as SendString takes them.
void KeysTyped(const std::string& keys);
// A byte of the game's text.
void HearAnswer(char c);
// The dialogue of the order being given is back at its command prompt: the answers heard so
// far are kept, and the year's orders saved in GIVEN.ZDH when a load, unload or detach or its
// answer is new (a warning on the screen, once, when they cannot be); the orders a rerun gives
// again are saved with those, and at the end.
void AnswerEnds();
// Every order is given; `nextKeys` (what is typed next) ends the last order's answer.
void OrdersDone(const std::string& nextKeys);
// The game's text after the orders has come: the answers are kept for good and all saved.
void AnswersDone();
