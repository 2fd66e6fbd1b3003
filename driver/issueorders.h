// The output phase: the orders of DATABASE.ZDH typed into the game.
#pragma once

#include <cstdint>
#include <string>

#include "zdcomm.h"
#include "orderkeys.h"

// ---- state of the fleet orders ----------------------------------------------------------------
extern char OrderText[32];     // what the game's summary of a fleet's new orders must show
extern int16_t LastReorder;    // the last fleet whose mission order was given again
extern int16_t MaxSpeed;       // the maximum speed the game last offered

// ---- the dialogues --------------------------------------------------------------------------
void BuildOrders();       // at the planet command prompt, every planet's build queue
void FleetOrders();       // from the planet command prompt to the fleets and every fleet's orders
void StarbaseOrders();    // back to the main command prompt, every starbase's move
// Parts of one fleet's orders, each from the fleet command prompt back to it.
void DetachChain(int n);            // every fleet still to be detached from record n
// True when the order must be given once more; speedAsked tells whether the game asked for
// the fleet's speed on the way.
bool GiveMission(int n, bool& speedAsked);
// After the game asked for a speed: " %d\r"; the speed sent is noted for the receipt.
void AnswerSpeedQuestion(FLEETS& fleet);
void BackAtFleetCommand();
void WriteFleetRecord(int16_t n);  // fleet record n rewritten in place in File
