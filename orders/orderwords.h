// Each order in words, as the preview shows it: "Fleet 7: bombard the world at 12,9".
#pragma once

#include <string>

#include "zdcomm.h"

std::string PlanetSubject(const PLANETS& planet);   // "Praora IV at 10,12"
std::string BuildWords(const PLANETS& planet);      // "3 armies, 1 starbase"
std::string UnitWords(const int16_t units[MaxUnits]);  // "2 destroyers, 1 scout"
std::string MissionWords(const FLEETS& fleet, bool merged);  // "move to 7,7"
std::string StarbaseWords(const STARBASES& base);   // "move to 11,12", "halt"
// A number of things: "1 army", "3 armies".
std::string Count(int n, const char* one, const char* many);
