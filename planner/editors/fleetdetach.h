// Detaching units into a new fleet: the record after the last fleet receives the units, the
// new fleet is formed at the old fleet's place, and the fleets detached from one fleet are
// chained through Created.
#pragma once

// The record that receives the units of a detach (NumFleets + 1), or 0 when it would lie past
// the fleet table.
int DetachRecord();

// Room in the fleet table for one more fleet.
bool RoomForDetach();

// Makes the record that received the detached units fleet NumFleets + 1 at Fleet's place, with
// its speed and ROE and no orders, and appends it to Fleet's chain of detached fleets. Returns
// the new fleet's number.
int FormDetachedFleet(int Fleet);

// The message of a detach refused because the fleet table is full.
constexpr char NoRoomText[] = "No room for another fleet: the fleet table is full.";
