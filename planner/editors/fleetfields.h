// The fields of the per-fleet dialog as the orders read them: empty, or a typed number.
#pragma once

#include "fleetorders.h"

enum FleetField {
  DetachField = 0,   // 0 to 6: units to detach, by unit kind
  MissionField = 7,
  XField = 8,
  YField = 9,
  JoinToField = 10,
  ROEField = 11,
  SpeedField = 12,
  LoadField = 13,
  UnloadField = 14,
};

bool FieldEmpty(int field);
// The field's number as a typed number reads (text without digits gives 0).
int FieldNumber(int field);
// The field holds the number in decimal.
void SetFieldNumber(int field, int value);

// The mission and the join-to number of the order: the typed ones, or the fleet's own when
// the field is empty.
int OrderedMission(int Fleet);
int OrderedJoinTo(int Fleet);

// The sum of the units typed into the detach fields.
int DetachedUnits();
