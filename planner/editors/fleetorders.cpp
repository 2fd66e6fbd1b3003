// The per-fleet dialog and what its result does, and the walk over the fleets.
#include "fleetorders.h"

#include <memory>
#include <vector>

#include "displayparms.h"
#include "fleetapply.h"
#include "fleetdetach.h"
#include "fleetfields.h"
#include "fleetlisting.h"
#include "fleetorderstexts.h"
#include "fleetrules.h"
#include "fleetspeed.h"
#include "numbers.h"
#include "ordermessages.h"
#include "orderscreens.h"
#include "plannerstate.h"
#include "tvcommands.h"

namespace {

constexpr char NewFleetText[] = "Next Fleet Orders will be for the newly created fleet.";

// OK: the orders checked and applied; a detach goes on with the new fleet's orders at once.
int ConfirmOrders(TOrderScreens& screens, int Fleet, int& Index) {
  const int ErrorNo = CheckFleetOrders(Fleet);
  WorkOutSpeed(Fleet);
  const std::string heading = FleetMessageHeading(Fleet);
  if (ErrorNo != 0) {
    screens.Message(heading.c_str(), OrderMessage(ErrorNo));
    return 1;
  }
  if (DetachedUnits() > 0 && !RoomForDetach()) {
    screens.Message(heading.c_str(), NoRoomText);
    return 1;
  }
  if (ApplyFleetOrders(Fleet) == 0) return 0;

  screens.Message(heading.c_str(), NewFleetText);
  const int created = FormDetachedFleet(Fleet);
  int scratch = 0;
  while (FleetOrdersBody(screens, created, scratch)) {
  }
  // The caller comes back to this fleet, which shows the units that stayed.
  --Index;
  return 0;
}

// The fleets of the walk in the chosen order; joining fleets take their target's destination.
std::vector<int> WalkList(int SortOrder) {
  std::vector<int> list;
  for (int f = 1; f <= NumFleets && f < FleetSlots; ++f) {
    TakeJoinDestination(f);
    if (Fleets[f].XCord != 0) list.push_back(f);
  }
  const int order = SortOrder >= 0 && SortOrder < 4 ? SortOrder : 1;
  SortItems(list.data(), static_cast<int>(list.size()), FleetSortFcns[order]);
  return list;
}

bool Empty(const char* text) { return text[0] == 0; }
template <std::size_t N>
int Number(const char (&text)[N]) {
  return ReadNumber(FieldText(text).c_str());
}

}  // namespace

int FleetOrdersBody(TOrderScreens& screens, int Fleet, int& Index) {
  Command = screens.FleetOrdersScreen(Fleet);
  switch (Command) {
    case cmNo:   // Clear
      ClearFleetFields();
      return 1;
    case cmYes:  // View Map
      screens.GalaxyMap(2, Fleet);
      if (ReturnX != 0) SetFieldNumber(XField, ReturnX);
      if (ReturnY != 0) SetFieldNumber(YField, ReturnY);
      if (ReturnFleet != 0) SetFieldNumber(JoinToField, ReturnFleet);
      return 1;
    case cmOK:
      return ConfirmOrders(screens, Fleet, Index);
    default:     // Cancel
      return 0;
  }
}

void FleetOrders(TOrderScreens& screens) {
  auto start = std::make_unique<FLEETORDERSDIALOGDATA>();
  if (screens.FleetOrdersDialog(start.get()) == cmCancel) return;
  const std::vector<int> list = WalkList(start->SortOrder);
  screens.MissionText();
  bool cancelled = false;
  for (int Index = 0; Index < static_cast<int>(list.size()); ++Index) {
    const int F = list[Index];
    const FLEETS& f = Fleets[F];
    if (!Empty(start->Number) && Number(start->Number) != F) continue;
    if (!Empty(start->X) && (Number(start->X) != f.XCord || Number(start->Y) != f.YCord))
      continue;
    // Every later fleet is shown.
    start->Number[0] = 0;
    start->X[0] = 0;
    ClearFleetFields();
    while (FleetOrdersBody(screens, F, Index)) {
    }
    if (Command == cmCancel) {
      cancelled = true;
      break;
    }
  }
  screens.CloseMissionText();
  if (!cancelled) screens.Message("Fleet Orders", "At end of list.");
}
