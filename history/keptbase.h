// A kept DATABASE.ZDH read from its bytes into records of its own, apart from the program's
// tables, so that reading past years never touches the turn being planned.
#pragma once

#include <string>
#include <vector>

#include "zdcomm.h"

struct KeptBase {
  std::string OwnerId;
  int MaxXCord = 0, MaxYCord = 0;
  int TaxRate = 0;
  std::vector<PLANETS> Planets;
  std::vector<FLEETS> Fleets;        // fleet numbers 1 to the count, empty slots included
  std::vector<STARBASES> Starbases;  // likewise
  std::vector<EMPIRELINES> EmpireLines;  // the rows of the other-empires report
};

// False, with the reason, for bytes that are not one whole database: a wrong word, a header
// that does not read, or the damage DatabaseDamage names.
bool ParseKeptBase(const std::string& bytes, KeptBase& base, std::string* why);
