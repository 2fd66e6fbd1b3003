// The output phase: the orders of DATABASE.ZDH typed into the game.
#pragma once

#include <cstdint>
#include <string>

#include "zdcomm.h"

// ---- tables ---------------------------------------------------------------------------------
extern const int BuildNumber[MaxBuilds];  // the game's build menu number of each build kind
extern const int DetachOrder[MaxUnits];   // the order in which a detach asks for each unit kind

// ---- state of the fleet orders ----------------------------------------------------------------
extern char OrderText[32];     // what the game's summary of a fleet's new orders must show
extern int16_t LastReorder;    // the last fleet whose mission order was given again
extern int16_t MaxSpeed;       // the maximum speed the game last offered

// ---- keystrokes of each order (orderkeys.cpp) ---------------------------------------------
std::string TaxKeys(int rate);                        // "p;t;%d;q\r"
std::string CoordinateKeys(const PLANETS& planet);    // "%d;%d;"
bool HasBuilds(const PLANETS& planet);
std::string BuildQueueKeys(const PLANETS& planet);    // "s;" the pairs "\r;0\r;q\r"
std::string LoadKeys(const FLEETS& fleet);            // "l;%d;%d;\r;\r"
std::string UnloadKeys(const FLEETS& fleet);          // "u;%d;%d;\r;\r"
// "d;%d;" and one "%d;" for each unit kind the game asks for, when record m (the first fleet
// of the chain) is detached from record n.
std::string DetachKeys(int n, int m);
// The mission order of record n up to and including its "\r", the text the game's summary
// must show for it, and whether the fleet merges at once with the fleet it joins.
struct MissionOrder {
  std::string keys;
  std::string text;
  bool merged = false;
};
MissionOrder MissionKeys(int n);
std::string RoeKeys(const FLEETS& fleet);             // "c;r;%d\r"
std::string SpeedKeys(const FLEETS& fleet);           // "c;s;%d\r"
// The speed answered after "[": the fleet's speed (at least 1) limited by the game's maximum;
// when the maximum could not be read, the fleet's own speed.
int SpeedSent(FLEETS& fleet, bool maxRead, int max);
std::string StarbaseKeys(int s);                      // "" for a starbase without orders

// ---- what the game's taking an order does to the records ----------------------------------
void ApplyLoad(FLEETS& fleet);
void ApplyUnload(FLEETS& fleet);
// Takes record m, the first fleet of n's detach chain, out of the chain.
void UnlinkDetached(int n, int m);
// The record that n's Created names, or 0 when there is none (or it names no record).
int FirstDetached(int n);

// ---- the dialogues --------------------------------------------------------------------------
void BuildOrders();       // at the planet command prompt, every planet's build queue
void FleetOrders();       // from the planet command prompt to the fleets and every fleet's orders
void StarbaseOrders();    // back to the main command prompt, every starbase's move
// Parts of one fleet's orders, each from the fleet command prompt back to it.
void DetachChain(int n);            // every fleet still to be detached from record n
bool GiveMission(int n);            // true when the order must be given once more
void AnswerSpeedQuestion(FLEETS& fleet);  // after the game asked for a speed: " %d\r"
void BackAtFleetCommand();
void WriteFleetRecord(int16_t n);  // fleet record n rewritten in place in File
