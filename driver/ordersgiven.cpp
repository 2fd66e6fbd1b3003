/*
 * StartOrdersGiven must run after the database is loaded and before any order changes Fleets;
 * NoteOrder then appends each order or overwrites the earlier one in its place.
 */
#include "ordersgiven.h"

std::vector<GivenOrder> OrdersGiven;
std::vector<FLEETS> FleetsAtStart;

void StartOrdersGiven() {
  OrdersGiven.clear();
  FleetsAtStart.assign(Fleets, Fleets + FleetSlots);
}

void NoteOrder(const GivenOrder& order) {
  const bool once = order.kind == GivenOrder::Mission || order.kind == GivenOrder::Roe ||
                    order.kind == GivenOrder::Speed;
  if (once) {
    for (GivenOrder& given : OrdersGiven) {
      if (given.kind == order.kind && given.record == order.record) {
        given = order;
        return;
      }
    }
  }
  OrdersGiven.push_back(order);
}
