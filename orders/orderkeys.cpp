// The keystrokes that give each order to the game, and what the game's taking an order does
// to the fleet records. Every ";" reaches the game followed by a space (SendString adds it).
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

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

// Keys that begin with `head` and name the fleet: the number of its record when typed, or the
// number it has for a fleet that is no record of the table.
Keys NamingFleet(const char* head, const FLEETS& fleet) {
  Keys keys(head);
  const auto at = &fleet - Fleets;
  if (at >= 1 && at < FleetSlots) return keys.Number(static_cast<int>(at));
  return keys.Add(std::to_string(fleet.ZDFleet));
}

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

Keys LoadKeys(const FLEETS& fleet) {
  return NamingFleet("l;", fleet).Add(Format(";%d;\r;\r", fleet.LoadTT));
}

Keys UnloadKeys(const FLEETS& fleet) {
  return NamingFleet("u;", fleet).Add(Format(";%d;\r;\r", fleet.UnloadTT));
}

int FirstDetached(int n) {
  int m = Fleets[n].Created;
  return IsRecord(m) ? m : 0;
}

Keys DetachKeys(int n, int m) {
  const FLEETS& source = Fleets[n];
  Keys keys = NamingFleet("d;", source).Add(";");
  for (int u : DetachOrder) {
    // The game asks for a kind when the fleet still holds some of it: what stays behind, or
    // what this detach and the later ones of the chain take.
    long count = 0;
    int steps = 0;
    for (int c = m; IsRecord(c) && steps < FleetSlots; c = Fleets[c].Created, ++steps)
      count += Fleets[c].Units[u];
    if (source.Units[u] != 0 || count != 0) keys.Add(Format("%d;", Fleets[m].Units[u]));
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
  order.keys = NamingFleet("o;", fleet).Add(Format(";%d;", fleet.Mission));
  switch (fleet.Mission) {
    case 0:
      order.text = "No standing";
      break;
    case 2:
      order.text = "Seek";
      break;
    case 4:  // guard a starbase
      order.text = Format("Starbase %d", fleet.JoinTo);
      order.keys.Add(Format("%d;", fleet.JoinTo));
      break;
    case 13: {  // join a fleet; in the same place the two merge at once
      order.text = Format("Join %d", fleet.JoinTo);
      order.keys.Add(Format("%d;", fleet.JoinTo));
      int j = fleet.JoinTo;
      if (j >= 0 && j < FleetSlots && fleet.XCord == Fleets[j].XCord &&
          fleet.YCord == Fleets[j].YCord && fleet.Solar == Fleets[j].Solar) {
        order.keys.Add("\r Y\r ");
        order.merged = true;
      }
      break;
    }
    default:
      order.text = Format("(%d,%d)", fleet.XDest, fleet.YDest);
      order.keys.Add(Format("%d;%d;", fleet.XDest, fleet.YDest));
      if (fleet.Mission == 1) order.keys.Add("Y ");
      break;
  }
  order.keys.Add("\r");
  return order;
}

Keys RoeKeys(const FLEETS& fleet) { return NamingFleet("c;r;", fleet).Add("\r"); }

Keys SpeedKeys(const FLEETS& fleet) { return NamingFleet("c;s;", fleet).Add("\r"); }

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
