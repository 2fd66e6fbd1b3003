// The orders the output phase gave in one game year, across all its runs, with the game's
// answer to each: GIVEN.ZDH beside RECEIPT.ZDH, saved whole after every order, so that a rerun
// after a cut-off run still judges the orders the cut-off run gave. The input phase of the
// next year starts it anew.
#pragma once

#include <string>
#include <vector>

#include "ordersgiven.h"

extern const char OrdersOfYearFile[];  // "GIVEN.ZDH"

struct OrdersOfYear {
  int year = 0;
  std::vector<GivenOrder> orders;
  std::vector<FLEETS> start;  // the fleet records as the year's first run found them
};

// The file's orders; false when there is none or it cannot be read (a file that is not whole
// is not read at all).
bool ReadOrdersOfYear(OrdersOfYear& year, const char* name = OrdersOfYearFile);
// The orders earlier runs of `year` gave, with the fleets as the first of them found them;
// false when the file holds no such orders (none, another year's, or not whole).
bool EarlierRunsOf(int year, OrdersOfYear& runs);
// The whole file saved anew, durably; false, with errno, when it could not be.
bool SaveOrdersOfYear(const OrdersOfYear& year, const char* name = OrdersOfYearFile);
// The input phase has built `year`: the orders of any other year are dropped.
void ResetOrdersOfYear(int year, const char* name = OrdersOfYearFile);
