// The rules of the game for a fleet's new orders, checked before anything is applied.
#pragma once

// Checks the orders typed for the fleet. Every rule is checked, in order; the message number
// of the last failing rule is returned (0: the orders are sound). For missions aimed at a
// sector, an X or Y of 0 is replaced in the fields by the old destination, or by the fleet's
// location when it has none.
int CheckFleetOrders(int Fleet);
