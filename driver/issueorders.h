// The output phase: the orders of DATABASE.ZDH typed into the game.
#pragma once

// From the game's introduction to its main command prompt, the tax rate, the build, fleet and
// starbase orders, the receipt, and leaving the game.
void IssueOrders();
