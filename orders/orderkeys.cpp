// The keystrokes that give each order to the game, and what the game's taking an order does
// to the fleet records. Every ";" reaches the game followed by a space (SendString adds it).
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "orderkeys.h"

// The game's build menu lists the build kinds in its own order.
const int BuildNumber[MaxBuilds] = {9, 5, 1, 2, 3, 4, 6, 10, 7};

// A detach asks for battleships, cruisers, destroyers, full and empty transports, ETACs, scouts.
const int DetachOrder[MaxUnits] = {Battleship, Cruiser, Destroyer, FullTT, EmptyTT, Etac, Scout};

const char ReturnKey[] = "\r";
const char NoReportsKeys[] = "n\r";
const char YesKeys[] = "y\r";
const char ExpertModeKeys[] = "x\r";
const char ToPlanetsKeys[] = "p\r";
const char BuildKeys[] = "b\r";
const char AbortBuildsKeys[] = "a\r";
const char BuildsClearedKeys[] = "\r;q\r";
const char ToFleetsKeys[] = "q;f\r";
const char NextClosestKeys[] = "Y ";
const char RendezvousKeys[] = "Y \r";
const char ToMainKeys[] = "q\r";
const char LeaveGameKeys[] = "q;y\r";
const char StatusReportKeys[] = "g;p;q\r";
const char StarbaseMenuKeys[] = "f;s\r";
const char StarbaseListKeys[] = "s\r";
const char StarbaseInfoKeys[] = " i\r";
const char StarbasesDoneKeys[] = "q;q\r";
const char StarbasesNonstopKeys[] = "ns\r q;q\r";
const char FleetMenuKeys[] = "f\r";
const char FleetListKeys[] = "f;i;1\r";
const char NonstopKeys[] = "ns\r";
const char FleetListDoneKeys[] = "\rq\r";
const char FleetMenuDoneKeys[] = "q\r";

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char text[64];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

bool IsRecord(int n) { return n >= 1 && n < FleetSlots; }

}  // namespace

std::string ValueKeys(int value) { return Format("%d\r", value); }

std::string SpeedAnswerKeys(int speed) { return Format(" %d\r", speed); }

std::string TaxKeys(int rate) { return Format("p;t;%d;q\r", rate); }

std::string CoordinateKeys(const PLANETS& planet) {
  return Format("%d;%d;", planet.XCord, planet.YCord);
}

bool HasBuilds(const PLANETS& planet) {
  for (int k = 0; k < MaxBuilds; ++k)
    if (planet.Builds[k] != 0) return true;
  return false;
}

std::string BuildQueueKeys(const PLANETS& planet) {
  std::string keys = "s;";
  for (int k = 0; k < MaxBuilds; ++k)
    if (planet.Builds[k] != 0) keys += Format("%d;%d;", BuildNumber[k], planet.Builds[k]);
  return keys + "\r;0\r;q\r";
}

std::string LoadKeys(const FLEETS& fleet) {
  return Format("l;%d;%d;\r;\r", fleet.ZDFleet, fleet.LoadTT);
}

std::string UnloadKeys(const FLEETS& fleet) {
  return Format("u;%d;%d;\r;\r", fleet.ZDFleet, fleet.UnloadTT);
}

int FirstDetached(int n) {
  int m = Fleets[n].Created;
  return IsRecord(m) ? m : 0;
}

std::string DetachKeys(int n, int m) {
  const FLEETS& source = Fleets[n];
  std::string keys = Format("d;%d;", source.ZDFleet);
  for (int u : DetachOrder) {
    // The game asks for a kind when the fleet still holds some of it: what stays behind, or
    // what this detach and the later ones of the chain take.
    long count = 0;
    int steps = 0;
    for (int c = m; IsRecord(c) && steps < FleetSlots; c = Fleets[c].Created, ++steps)
      count += Fleets[c].Units[u];
    if (source.Units[u] != 0 || count != 0) keys += Format("%d;", Fleets[m].Units[u]);
  }
  return keys;
}

void UnlinkDetached(int n, int m) {
  Fleets[n].Created = Fleets[m].Created;
  Fleets[m].Created = 0;
}

MissionOrder MissionKeys(int n) {
  const FLEETS& fleet = Fleets[n];
  MissionOrder order;
  order.keys = Format("o;%d;%d;", fleet.ZDFleet, fleet.Mission);
  switch (fleet.Mission) {
    case 0:
      order.text = "No standing";
      break;
    case 2:
      order.text = "Seek";
      break;
    case 4:  // guard a starbase
      order.text = Format("Starbase %d", fleet.JoinTo);
      order.keys += Format("%d;", fleet.JoinTo);
      break;
    case 13: {  // join a fleet; in the same place the two merge at once
      order.text = Format("Join %d", fleet.JoinTo);
      order.keys += Format("%d;", fleet.JoinTo);
      int j = fleet.JoinTo;
      if (j >= 0 && j < FleetSlots && fleet.XCord == Fleets[j].XCord &&
          fleet.YCord == Fleets[j].YCord && fleet.Solar == Fleets[j].Solar) {
        order.keys += "\r Y\r ";
        order.merged = true;
      }
      break;
    }
    default:
      order.text = Format("(%d,%d)", fleet.XDest, fleet.YDest);
      order.keys += Format("%d;%d;", fleet.XDest, fleet.YDest);
      if (fleet.Mission == 1) order.keys += "Y ";
      break;
  }
  order.keys += "\r";
  return order;
}

std::string RoeKeys(const FLEETS& fleet) { return Format("c;r;%d\r", fleet.ZDFleet); }

std::string SpeedKeys(const FLEETS& fleet) { return Format("c;s;%d\r", fleet.ZDFleet); }

int SpeedSent(FLEETS& fleet, bool maxRead, int max) {
  if (fleet.Speed == 0) fleet.Speed = 1;
  if (!maxRead) return fleet.Speed < 1 ? 1 : fleet.Speed;
  return fleet.Speed < max ? fleet.Speed : max;
}

bool GivesSpeedOrder(const FLEETS& fleet, bool speedAskedInMission) {
  if (fleet.Mission < 0) return false;  // merged into the fleet it joined
  if (fleet.Status & RevisedSpeed) return true;
  return (fleet.Status & RevisedMission) && !speedAskedInMission && fleet.Speed != 0;
}

std::string StarbaseKeys(int s) {
  const STARBASES& base = Starbases[s];
  switch (base.Mission) {
    case 1: return Format("f;s;m;%d;%d;%d;y;y;q;q\r", s, base.XDest, base.YDest);
    case 2: return Format("f;s;m;%d;y;q;q\r", s);
    default: return "";
  }
}

void ApplyLoad(FLEETS& fleet) {
  fleet.Units[FullTT] = static_cast<int16_t>(fleet.Units[FullTT] + fleet.LoadTT);
  fleet.Units[EmptyTT] = static_cast<int16_t>(fleet.Units[EmptyTT] - fleet.LoadTT);
  fleet.LoadTT = 0;
}

void ApplyUnload(FLEETS& fleet) {
  fleet.Units[EmptyTT] = static_cast<int16_t>(fleet.Units[EmptyTT] + fleet.UnloadTT);
  fleet.Units[FullTT] = static_cast<int16_t>(fleet.Units[FullTT] - fleet.UnloadTT);
  fleet.UnloadTT = 0;
}
