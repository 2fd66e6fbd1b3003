// A fleet's checked orders written into its record.
#pragma once

// Moves the detached units into the detach record, writes the mission, destination, join-to,
// ROE, speed, load and unload that were typed, marks the revised orders in Status, takes a
// guarded starbase's or a joined fleet's destination, works out the ETA and empties the
// fields. Returns the number of units detached.
int ApplyFleetOrders(int Fleet);
