/*
 * Turns clicks and keys into picks, redraws, messages or the end of the map run. MouseActivity
 * finds the area hit and passes the click on; a map click stores the sector, planet and fleet that
 * later box clicks and keys work with. An exit sets ReturnOn and zeroes the picks that are not
 * part of the answer. LastX doubles as a flag: zero means that the next map click has no partner
 * for a distance.
 */
#include "dispatch.h"

#include <cctype>

#include "actionboxes.h"
#include "descriptions.h"
#include "filters.h"
#include "grids.h"
#include "labels.h"
#include "layout.h"
#include "legends.h"
#include "mapstate.h"
#include "messages.h"
#include "numberstrip.h"
#include "overlays.h"
#include "owners.h"
#include "planets.h"
#include "plannerstate.h"
#include "sectors.h"
#include "selectsound.h"
#include "zdcomm.h"

namespace {

// Leaves the map without a choice.
void ExitWithNothing() {
  ReturnOn = 1;
  ReturnFleet = ReturnX = ReturnY = 0;
}

// ReturnX and ReturnY stay as the last map click left them.
void ExitWithSector() {
  ReturnOn = 1;
  ReturnFleet = 0;
}

void ExitWithFleet() {
  ReturnOn = 1;
  ReturnX = ReturnY = 0;
}

// Build Order: the sector clicked last must hold one of the player's planets.
void BuildOrderBox() {
  // Zero coordinates mean that no sector is picked; they and an empty sector both give planet 0
  // and the same message.
  const int planet = ReturnX != 0 && ReturnY != 0 ? PlanetInCell(SectorCell(ReturnX, ReturnY)) : 0;
  if (planet == 0)
    InstMsg("Click on planet first.");
  else if (!SameOwner(Planets[planet].Owner, MyOwnerId))
    InstMsg("Click on own planet.");
  else
    ExitWithSector();
}

void MapClick() {
  SoundSelected();
  GridX = ClickColumn(MouseX);
  GridY = ClickRow(MouseY);
  // Sectors count from 1 and grid columns from 0: column 4, row 2 is sector 5,3.
  ReturnX = GridX + 1;
  ReturnY = GridY + 1;
  // Must run before LastX and LastY are overwritten, as the distance is taken between them and the
  // new sector.
  if (LastX != 0) DescribeDistance();
  LastX = ReturnX;
  LastY = ReturnY;
  // Cells run row by row: with MaxCord 18, column 4 of row 2 is cell 2 * 18 + 4 = 40.
  ReturnPlanet = PlanetInCell(GridY * MaxCord + GridX);
  // Fleets have their own row calculation, and the grid gives only the first fleet of a sector's
  // chain.
  ReturnFleet = FleetGrid[FleetClickRow(MouseY) * MaxCord + GridX];
}

void OwnerLegendClick() {
  LastX = 0;
  SoundSelected();
  // Redrawing removes the old star and sets the positions that the hit test reads, so it comes
  // before both.
  InitOwnerLegend();
  const int entry = OwnerLegendHit(MouseX, MouseY);
  if (entry == LegendTitle) {
    DisplayOwner[0] = 0;
  } else if (entry >= 0) {
    for (int i = 0; i < 5; ++i) DisplayOwner[i] = OwnerId[entry][i];
    MarkOwnerEntry(entry);
  } else if (DisplayOwner[0] != 0) {
    MarkOwnerEntry(OwnerIndex(DisplayOwner));  // beside every entry: the filter stays
  }
  DrawMap(0);
}

void FleetLegendClick() {
  LastX = 0;
  SoundSelected();
  InitFleetLegend();
  const int row = FleetLegendHit(MouseY);
  if (row == LegendTitle) {
    // The title line removes the filter, so all fleets show again.
    DisplayFleet = 0;
  } else if (row >= 0) {
    DisplayFleet = FleetColor[row];
    MarkFleetRow(row);
  } else {
    for (int r = 0; r < NumFleetColors; ++r)  // below every row: the filter stays
      if (DisplayFleet == FleetColor[r]) MarkFleetRow(r);
  }
  // The map is redrawn before the fleets are added, so those the new filter excludes do not
  // linger.
  DrawMap(0);
  AddFleet(-1, 0);
}

}  // namespace

void BoxAction(int Box) {
  switch (Box) {
    case 0:
      DrawMap(0);
      break;
    case 1:
      // An overlay already on the map is removed first, so that names do not land on top of it.
      if (MapStatus > 0) DrawMap(0);
      AddPlanetNames();
      break;
    case 2:
    case 3:
      // Current and maximum production can stand together.
      if (MapStatus > 1) DrawMap(0);
      AddProduction(Box == 3 ? 1 : 0);
      break;
    case 4:
    case 5:
      if (MapStatus > 0) DrawMap(0);
      AddFleet(Box == 5 ? 1 : 0, 0);
      break;
    case 6:
    case 7:
      if (MapStatus > 0) DrawMap(0);
      AddStarbase(Box == 7 ? 1 : 0, 0);
      break;
    case 8:
      if (ReturnPlanet != 0)
        DescribePlanet(ReturnPlanet);
      else
        InstMsg("Click on planet first.");
      break;
    case 9:
      if (ReturnFleet != 0)
        DescribeFleet(ReturnFleet);
      else
        InstMsg("Click on fleet first.");
      break;
    case 10:
      // The same box changes meaning with View: 3 leaves with nothing, 1 asks for an own planet,
      // and other views return the sector clicked.
      if (View == 3) {
        ExitWithNothing();
      } else if (View == 1) {
        BuildOrderBox();
      } else if (ReturnX != 0) {  // Return Coordinates
        ExitWithSector();
      } else {
        InstMsg("Click on sector first.");
      }
      break;
    case 11:
      if (View == 1 || View == 2) {  // Fleet Order, Return Fleet No.
        if (ReturnFleet == 0)
          InstMsg("Click on fleet first");
        else
          ExitWithFleet();
      } else {
        ExitWithNothing();
      }
      break;
    default:  // 12 and 13: Return
      ExitWithNothing();
      break;
  }
}

void MouseActivity() {
  // Asked without the box tone, because SoundSelected gives the sound for a hit.
  BoxNumber = ActionBox->CursorIn(MouseX, MouseY, 0);
  if (BoxNumber >= 0) {
    SoundSelected();
    // Keeps the last box acted on, while BoxNumber falls back to -1 with a click elsewhere.
    ActionNumber = BoxNumber;
    LastX = 0;
    BoxAction(BoxNumber);
  } else if (MouseX < MapWidth && MouseY - MapTop < MapHeight) {
    MapClick();
  } else if (OnMoreMark(MouseX, MouseY)) {
    SoundSelected();
    NextStripPage();
  } else if (MouseY - MapTop > MapHeight) {
    LastX = 0;
    // StripHit gives 0 when no fleet is under the click; the earlier pick then stays.
    if (const int fleet = StripHit(MouseX, MouseY)) {
      SoundSelected();
      ReturnFleet = fleet;
    }
  } else if (MouseX > MapWidth && MouseY >= OwnerTop - 5) {
    // The owner legend lies below the fleet legend, so it must be tested first; the fleet test
    // alone would also accept its rows.
    OwnerLegendClick();
  } else if (MouseX > MapWidth && MouseY >= FleetTop - 5) {
    FleetLegendClick();
  } else {
    LastX = 0;
  }
}

void KeyActivity(int Key) {
  switch (std::tolower(Key)) {
    case 27:
      ExitWithNothing();
      break;
    case 'f':
      if (ReturnFleet != 0)
        DescribeFleet(ReturnFleet);
      else
        InstMsg("Click on fleet first.");
      break;
    case 'i':
      GetInfo();
      break;
    case 'p':
      if (ReturnPlanet != 0)
        DescribePlanet(ReturnPlanet);
      else
        InstMsg("Click on planet first.");
      break;
    default:
      break;
  }
}
