// "List Planets": the selection dialog and the planet listing window.
#include <cstring>
#include <memory>
#include <string>

#include "colorviews.h"
#include "displaywindow.h"
#include "commands.h"
#include "helpapp.h"
#include "radiogroup.h"
#include "tvadapt.h"

// The dialog starts from the values in data and writes back only when it ends with something other
// than cmCancel, so a cancelled run leaves the caller's record as it was. The order of the
// captions must match the numbers that PLANETSDATA gives to Planets and SortOrder.
int THelpApp::ListPlanetsDialog(PLANETSDATA* data) {
  TDialog dialog(TRect(0, 0, 52, 12), "List Planets", TDialog::CentreXY);
  dialog.helpCtx = hcListPlanets;
  auto* planets = AddRadioButtons(dialog, TRect(3, 3, 17, 6), {"~A~ll", "O~w~n", "     "});
  dialog.AddLabel(TRect(2, 2, 11, 3), "Planets:", planets->First());
  // The input field lies on the row of the blank third button; FillPlanetList lets a typed id
  // override the buttons.
  auto* owner = dialog.AddInputLine(TRect(3, 5, 8, 6), 4);
  new TCyanLabel(&dialog, TRect(7, 5, 17, 6), "Owner ~I~d ", owner);
  auto* sort = AddRadioButtons(dialog, TRect(25, 3, 49, 8),
                                 {"Owner Id/~N~ame", "~L~ocation", "C~u~rrent Production",
                                  "~M~aximum Production", "A~v~ailable Points"});
  dialog.AddLabel(TRect(24, 2, 36, 3), "Sort Order:", sort->First());
  dialog.AddButton(TRect(11, 9, 21, 11), "~C~ancel", cmCancel);
  dialog.AddButton(TRect(30, 9, 40, 11), "~O~K", cmOK, true);

  planets->SetValue(data->Planets);
  owner->setText(data->Owner);
  sort->SetValue(data->SortOrder);
  planets->First()->setFocus();
  const int result = dialog.Execute();
  if (result != cmCancel) {
    data->Planets = planets->Value();
    // At most four characters are copied and the fifth byte is not written, so the terminator from
    // PLANETSDATA's zero initialisation stays. A shorter id is padded with zeros, which wipes the
    // rest of a longer one.
    std::strncpy(data->Owner, owner->getText().toString().substr(0, 4).c_str(),
                 sizeof data->Owner - 1);
    data->SortOrder = sort->Value();
  }
  return result;
}

void THelpApp::ListPlanets() {
  auto data = std::make_unique<PLANETSDATA>();
  if (ListPlanetsDialog(data.get()) == cmCancel) return;
  auto list = std::make_unique<DISPLAYPARMS>();
  FillPlanetList(*data, *list);
  // Read in a statement of its own: release() empties the pointer, and the evaluation order of
  // call arguments is not fixed.
  const int height = ListWindowHeight(list->NumItems);
  OpenListWindow(list.release(), height, "Planet Listing", hcListPlanets);
}
