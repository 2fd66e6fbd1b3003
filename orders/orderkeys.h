// The orders as keystrokes: what the output phase types into the game for each order, and
// what the game's taking an order does to the fleet records. The output phase and the preview
// of its orders (in the driver and in the planner) both take their keystrokes from here.
#pragma once

#include <cstdint>
#include <string>

#include "keystrokes.h"
#include "zdcomm.h"

// ---- tables ---------------------------------------------------------------------------------
extern const int BuildNumber[MaxBuilds];  // the game's build menu number of each build kind
extern const int DetachOrder[MaxUnits];   // the order in which a detach asks for each unit kind

// ---- the moves between the game's prompts and the plain answers ------------------------------
extern const char ReturnKey[];        // "\r": Enter, at "Press Return" and to take a default
extern const char NoReportsKeys[];    // "n\r": the waiting reports or messages are not shown
extern const char YesKeys[];          // "y\r": delete them all; abort the builds
extern const char ExpertModeKeys[];   // "x\r": at the first main command prompt
extern const char ToPlanetsKeys[];    // "p\r": main command prompt to the planet commands
extern const char BuildKeys[];        // "b\r": a planet's build queue
extern const char AbortBuildsKeys[];  // "a\r": abort all its builds
extern const char BuildsClearedKeys[];  // "\r;q\r": after the abort, back at the planet commands
extern const char ToFleetsKeys[];     // "q;f\r": planet commands to the fleet commands
extern const char NextClosestKeys[];  // "Y ": seek the next closest system
extern const char RendezvousKeys[];   // "Y \r": rendezvous there
extern const char ToMainKeys[];       // "q\r": fleet commands back to the main command prompt
extern const char LeaveGameKeys[];    // "q;y\r": leave the game
// The game's lists, from the main command prompt and back to it (the input phase's capture and
// the output phase's receipt).
extern const char StatusReportKeys[];   // "g;p;q\r": the empire status report
extern const char StarbaseMenuKeys[];   // "f;s\r": to the starbase commands
extern const char StarbaseListKeys[];   // "s\r", then " i\r" when the game lists starbases
extern const char StarbaseInfoKeys[];
extern const char StarbasesDoneKeys[];  // "q;q\r" at the starbase command prompt
extern const char StarbasesNonstopKeys[];  // "ns\r q;q\r" at the game's "non-stop" question
extern const char FleetMenuKeys[];      // "f\r": to the fleet commands
extern const char FleetListKeys[];      // "f;i;1\r": every fleet from number 1
extern const char NonstopKeys[];        // "ns\r"
extern const char FleetListDoneKeys[];  // "\rq\r" after the list's last "Press Return"
extern const char FleetMenuDoneKeys[];  // "q\r" at the fleet command prompt
constexpr int OpeningPauseMs = 1000;  // before the Return at the game's "(Press Return)"
std::string ValueKeys(int value);       // "%d\r": an ROE asked for
std::string SpeedAnswerKeys(int speed); // " %d\r": the speed asked for after "["

// ---- keystrokes of each order -------------------------------------------------------------
std::string TaxKeys(int rate);                        // "p;t;%d;q\r"
std::string CoordinateKeys(const PLANETS& planet);    // "%d;%d;"
bool HasBuilds(const PLANETS& planet);
std::string BuildQueueKeys(const PLANETS& planet);    // "s;" the pairs "\r;0\r;q\r"
// The keys that name a fleet hold its number as the record has it when they are typed.
Keys LoadKeys(const FLEETS& fleet);                   // "l;%d;%d;\r;\r"
Keys UnloadKeys(const FLEETS& fleet);                 // "u;%d;%d;\r;\r"
// "d;%d;" and one "%d;" for each unit kind the game asks for, when record m (the first fleet
// of the chain) is detached from record n.
Keys DetachKeys(int n, int m);
// The mission order of record n up to and including its "\r", the text the game's summary
// must show for it, and whether the fleet merges at once with the fleet it joins.
struct MissionOrder {
  Keys keys;
  std::string text;
  bool merged = false;
};
MissionOrder MissionKeys(int n);
Keys RoeKeys(const FLEETS& fleet);                    // "c;r;%d\r"
Keys SpeedKeys(const FLEETS& fleet);                  // "c;s;%d\r"
// The speed answered after "[": the fleet's speed (at least 1) limited by the game's maximum;
// when the maximum could not be read, the fleet's own speed.
int SpeedSent(FLEETS& fleet, bool maxRead, int max);
// Whether the speed order (c;s) follows the fleet's other orders: a revised speed, or the
// speed of a fleet whose mission was given when the game did not ask for it on the way.
bool GivesSpeedOrder(const FLEETS& fleet, bool speedAskedInMission);
std::string StarbaseKeys(int s);                      // "" for a starbase without orders

// ---- what the game's taking an order does to the records ----------------------------------
void ApplyLoad(FLEETS& fleet);
void ApplyUnload(FLEETS& fleet);
// Takes record m, the first fleet of n's detach chain, out of the chain.
void UnlinkDetached(int n, int m);
// The record that n's Created names, or 0 when there is none (or it names no record).
int FirstDetached(int n);

