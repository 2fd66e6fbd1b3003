#include "ordersgiven.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "conio.h"
#include "gameanswer.h"
#include "yearorders.h"

std::vector<GivenOrder> OrdersGiven;
std::vector<FLEETS> FleetsAtStart;

namespace {

constexpr std::size_t NoOrder = static_cast<std::size_t>(-1);
std::size_t Answering = NoOrder;  // the order whose dialogue is under way
bool Listening = false;           // the game's text is kept for the answers
AnswerStream Stream;
bool SaveWarned = false;
bool Unsaved = false;  // a load, unload or detach, or its answer, is not in GIVEN.ZDH yet


void TakeAnswers() {
  for (const auto& [order, answer] : Stream.Take()) {
    if (order < 0 || static_cast<std::size_t>(order) >= OrdersGiven.size()) continue;
    GivenOrder& o = OrdersGiven[static_cast<std::size_t>(order)];
    if (o.answer == answer) continue;
    o.answer = answer;
    Unsaved |= GivenOnce(o.kind);
  }
}

void SaveYear() {
  OrdersOfYear year;
  year.year = CurrYear;
  year.orders = OrdersGiven;
  // The records after the last one in use are left out; they read back as empty ones.
  std::size_t used = FleetsAtStart.size();
  const FLEETS empty{};
  while (used > 1 && std::memcmp(&FleetsAtStart[used - 1], &empty, sizeof empty) == 0) --used;
  year.start.assign(FleetsAtStart.begin(), FleetsAtStart.begin() + static_cast<long>(used));
  if (SaveOrdersOfYear(year) || SaveWarned) return;
  SaveWarned = true;
  char line[300];
  std::snprintf(line, sizeof line,
                "\r\nWarning: the orders given are not kept in %s (%s): a rerun's receipt will "
                "not judge them.\r\n",
                OrdersOfYearFile, std::strerror(errno ? errno : EIO));
  textcolor(LIGHTRED);
  cputs(line);
  textcolor(LIGHTGRAY);
}

}  // namespace

void StartOrdersGiven() {
  OrdersGiven.clear();
  Answering = NoOrder;
  Stream.Clear();
  Listening = true;
  SaveWarned = false;
  Unsaved = false;
  OrdersOfYear year;
  if (EarlierRunsOf(CurrYear, year)) {
    OrdersGiven = std::move(year.orders);
    FleetsAtStart = std::move(year.start);
    FleetsAtStart.resize(FleetSlots);
    return;
  }
  FleetsAtStart.assign(Fleets, Fleets + FleetSlots);
}

std::vector<OrderKind> KindsOf(const std::vector<GivenOrder>& orders) {
  std::vector<OrderKind> kinds;
  for (const GivenOrder& o : orders) kinds.push_back(o.kind);
  return kinds;
}

void NoteOrder(const GivenOrder& order) {
  // Loads, unloads and detaches are given once in a year; every other order again in a rerun.
  const bool once = !GivenOnce(order.kind);
  Unsaved |= !once;
  std::size_t at = OrdersGiven.size();
  if (once) {
    for (std::size_t i = 0; i < OrdersGiven.size(); ++i) {
      const GivenOrder& given = OrdersGiven[i];
      if (given.kind == order.kind && given.record == order.record) at = i;
    }
  }
  if (at == OrdersGiven.size()) OrdersGiven.push_back(order);
  else OrdersGiven[at] = order;
  if (Answering == NoOrder) {
    Answering = at;
    Stream.Belongs(static_cast<int>(at));
  }
}

void KeysTyped(const std::string& keys) {
  if (Listening) Stream.Typed(Answering == NoOrder ? -1 : static_cast<int>(Answering), keys);
}

void HearAnswer(char c) {
  if (Listening) Stream.Feed(c);
}

void AnswerEnds() {
  if (Answering == NoOrder) return;
  Answering = NoOrder;
  TakeAnswers();
  // The orders a rerun gives again are given their answers anew then: only what a rerun does
  // not give again must be on the disk at once.
  if (!Unsaved) return;
  Unsaved = false;
  SaveYear();
}

void OrdersDone(const std::string& nextKeys) {
  AnswerEnds();
  if (Listening) Stream.Typed(-2, nextKeys);
}

void AnswersDone() {
  if (!Listening) return;
  TakeAnswers();
  Unsaved = false;
  if (!OrdersGiven.empty()) SaveYear();
  Listening = false;
  Stream.Clear();
}
