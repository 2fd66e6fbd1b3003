// What the order editors need of the screen: their dialogs, the message box and the map.
// The application shows real dialogs; the tests play a scripted player.
#pragma once

#include <cstddef>

struct BUILDORDERSDIALOGDATA;
struct FLEETORDERSDIALOGDATA;
struct STARBASEDATA;

class TOrderScreens {
 public:
  virtual ~TOrderScreens() = default;

  // A modal box with a heading, a one-line text and OK.
  virtual void Message(const char* Heading, const char* Text) = 0;
  // Runs the map; leaves what the player chose in ReturnX, ReturnY and ReturnFleet.
  virtual void GalaxyMap(int View, int Asset) = 0;

  // "Build Orders": the start dialog; the record is read back unless the result is cmCancel.
  virtual int BuildOrdersDialog(BUILDORDERSDIALOGDATA* data) = 0;
  // The per-planet dialog on BuildOrdersData, shown once; the fields are read back for every
  // result. Returns the command that ended it.
  virtual int BuildOrdersScreen(int Planet) = 0;

  // "Fleet Orders": the start dialog; read back unless the result is cmCancel.
  virtual int FleetOrdersDialog(FLEETORDERSDIALOGDATA* data) = 0;
  // The per-fleet dialog on FleetOrdersData, shown once; fields read back for every result.
  virtual int FleetOrdersScreen(int Fleet) = 0;
  // The "Mission Numbers" window: shown without waiting, and taken away again.
  virtual void MissionText() = 0;
  virtual void CloseMissionText() = 0;

  // "Move/Halt Starbase": the dialog on the record, read back for every result.
  virtual int StarbaseOrdersScreen(STARBASEDATA* data) = 0;
  // "Change Tax Rate": the dialog on a text buffer, read back unless the result is cmCancel.
  virtual int ChangeRateScreen(char* buffer, std::size_t size) = 0;
};
