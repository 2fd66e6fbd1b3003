// Each order in words, as the preview shows it: "Fleet 7: bombard the world at 12,9".
#pragma once

#include <string>

#include "zdcomm.h"

std::string PlanetSubject(const PLANETS& planet);   // "Praora IV at 10,12"
std::string BuildWords(const PLANETS& planet);      // "3 armies, 1 starbase"
std::string UnitWords(const int16_t units[MaxUnits]);  // "2 destroyers, 1 scout"
std::string MissionWords(const FLEETS& fleet, bool merged);  // "move to 7,7"
std::string StarbaseWords(const STARBASES& base);   // "move to 11,12", "halt"
std::string FleetSubject(const FLEETS& fleet);      // "Fleet 7"
std::string StarbaseSubject(int number);           // "Starbase 3"
std::string ClearBuildsWords();                    // "clear the build queue"
std::string BuildOrderWords(const PLANETS& planet);  // "build 3 armies, 1 starbase"
std::string TaxWords(int newRate, int oldRate);     // "Tax rate: 25 (now 20)"
std::string LoadWords(int count);                   // "load 3 troop transports"
std::string UnloadWords(int count);                 // "unload 1 troop transport"
std::string DetachWords(const FLEETS& made);        // "detach 2 destroyers, ROE 5, as a new fleet"
std::string RoeWords(const FLEETS& fleet, bool asked);  // "rules of engagement 4"
std::string SpeedWords(int speed);                  // "speed 5 (at most the game's maximum for it)"
// A number of things: "1 army", "3 armies".
std::string Count(int n, const char* one, const char* many);
