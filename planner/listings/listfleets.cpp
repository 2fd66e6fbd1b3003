// "List Fleets": the selection dialog and the fleet listing window.
#include <cstring>
#include <memory>

#include "displaywindow.h"
#include "commands.h"
#include "helpapp.h"
#include "radiogroup.h"
#include "tvadapt.h"

namespace {
// Takes at most four characters; the cleared fifth byte keeps the field terminated.
void ReadBack(char (&field)[5], finalcut::FLineEdit* line) {
  std::memset(field, 0, sizeof field);
  std::strncpy(field, line->getText().toString().substr(0, 4).c_str(), sizeof field - 1);
}
}  // namespace

// Fills the controls from data, runs the dialog and copies the entries back unless it was
// cancelled. The caller's record therefore stays as it was on Cancel, and the returned command
// tells which case occurred.
int THelpApp::ListFleetsDialog(FLEETSDATA* data) {
  TDialog dialog(TRect(0, 0, 52, 11), "Fleet Listing", TDialog::CentreXY);
  dialog.helpCtx = hcListFleets;
  auto* show = new finalcut::FLabel("Show only", &dialog);
  PlaceControl(show, TRect(2, 2, 13, 3));
  auto* mission = dialog.AddInputLine(TRect(18, 3, 23, 4), 4, FieldKind::Number);
  dialog.AddLabel(TRect(2, 3, 18, 4), "~M~ission Number:", mission);
  auto* xDest = dialog.AddInputLine(TRect(18, 5, 23, 6), 4, FieldKind::Number);
  dialog.AddLabel(TRect(2, 5, 18, 6), "Destination ~X~:", xDest);
  auto* yDest = dialog.AddInputLine(TRect(18, 6, 23, 7), 4, FieldKind::Number);
  dialog.AddLabel(TRect(2, 6, 18, 7), "            ~Y~:", yDest);
  // The position of each button is the SortOrder value, so this order must match the sort numbers
  // in FLEETSDATA.
  auto* sort = AddRadioButtons(dialog, TRect(25, 3, 49, 7),
                                 {"~N~umber", "~M~ission", "~L~ocation", "~D~estination"});
  dialog.AddLabel(TRect(24, 2, 36, 3), "Sort Order:", sort->First());
  dialog.AddButton(TRect(11, 8, 21, 10), "~C~ancel", cmCancel);
  dialog.AddButton(TRect(30, 8, 40, 10), "~O~K", cmOK, true);

  mission->setText(data->Mission);
  xDest->setText(data->XDest);
  yDest->setText(data->YDest);
  sort->SetValue(data->SortOrder);
  mission->setFocus();
  const int result = dialog.Execute();
  if (result != cmCancel) {
    ReadBack(data->Mission, mission);
    ReadBack(data->XDest, xDest);
    ReadBack(data->YDest, yDest);
    data->SortOrder = sort->Value();
  }
  return result;
}

void THelpApp::ListFleets() {
  // A fresh record each time: the filters start empty and the sort starts at 1, by mission.
  auto data = std::make_unique<FLEETSDATA>();
  if (ListFleetsDialog(data.get()) == cmCancel) return;
  auto list = std::make_unique<DISPLAYPARMS>();
  FillFleetList(*data, *list);
  // Read before release() empties the pointer in the next call. The count includes the totals
  // line, so 10 fleets give 11 + 4 = 15 rows. From then on the window owns the list.
  const int height = ListWindowHeight(list->NumItems);
  OpenListWindow(list.release(), height, "Fleet Listing", hcListFleets);
}
