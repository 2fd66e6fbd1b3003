// One year's figures, from that year's database alone: the player's own empire, and what the
// player knows of every other owner's planets.
#pragma once

#include <string>
#include <vector>

#include "keptbase.h"

struct EmpireFigures {
  int Planets = 0;
  long CurrProd = 0, MaxProd = 0, StoredPts = 0;
  long Armies = 0, GrBats = 0;
  int Fleets = 0;
  long Units[MaxUnits] = {};  // ships of each unit kind in all fleets (UnitText order)
  int Starbases = 0;
  int TaxRate = 0;
  long TroopTransports() const { return Units[FullTT] + Units[EmptyTT]; }
  long Warships() const {
    return Units[Destroyer] + Units[Cruiser] + Units[Battleship] + Units[Scout] + Units[Etac];
  }
};

// Another owner as the player saw its planets: how many, their production as last seen
// (0 for a planet never seen), and the latest year any of them was seen (0: never).
struct OwnerFigures {
  std::string Owner;
  int OwnerSort = 0;
  int Planets = 0;
  long CurrProd = 0, MaxProd = 0;
  int LastSeen = 0;
  std::string Name = "";  // as that year's other-empires report names it; "" when it does not
};

EmpireFigures OwnFigures(const KeptBase& base);
// Every empire other than the player's that owns a known planet, by empire number; planets
// without an owner ("None") or of an unknown one ("?") belong to nobody's line.
std::vector<OwnerFigures> OtherOwners(const KeptBase& base);

// The name the other-empires report gives an empire: the row whose id column (22 to 25, the
// number right-aligned) holds the owner id, its text before that column; "" for none.
std::string ReportedEmpireName(const std::vector<EMPIRELINES>& rows, const std::string& owner);
