// The "Starbase Orders" dialog: move or halt a starbase.
#include "commands.h"
#include "fieldtext.h"
#include "helpapp.h"
#include "radiogroup.h"
#include "starbaseorders.h"
#include "tvadapt.h"

// Builds a new dialog on each call, fills it from the record, runs it and copies the fields back.
// Nothing is validated here; StarbaseOrders does that after OK.
int THelpApp::StarbaseOrdersScreen(STARBASEDATA* data) {
  TDialog dialog(TRect(0, 0, 44, 9), "Starbase Orders", TDialog::CentreXY);
  dialog.helpCtx = hcMoveStarbase;
  auto* orders =
      AddRadioButtons(dialog, TRect(3, 3, 22, 5), {"~M~ove Starbase", "~H~alt Starbase"});
  dialog.AddLabel(TRect(3, 2, 18, 3), "Orders:", orders->First());
  // The limit follows the record: a 6-byte field gives 5 characters and leaves room for the
  // terminator.
  auto* number = dialog.AddInputLine(TRect(35, 2, 41, 3), sizeof data->Number - 1,
                                    FieldKind::Number);
  dialog.AddLabel(TRect(25, 2, 35, 3), "~S~tarbase:  ", number);
  auto* x = dialog.AddInputLine(TRect(35, 3, 41, 4), sizeof data->XCord - 1,
                                    FieldKind::Number);
  dialog.AddLabel(TRect(25, 3, 35, 4), "~X~ Coord: ", x);
  auto* y = dialog.AddInputLine(TRect(35, 4, 41, 5), sizeof data->YCord - 1,
                                    FieldKind::Number);
  dialog.AddLabel(TRect(25, 4, 35, 5), "~Y~ Coord: ", y);
  dialog.AddButton(TRect(2, 6, 12, 8), "~C~ancel", cmCancel);
  // View Map ends this dialog with cmYes; the caller runs the map and then calls again.
  dialog.AddButton(TRect(17, 6, 27, 8), "~V~iew Map", cmYes);
  dialog.AddButton(TRect(32, 6, 42, 8), "~O~K", cmOK, true);

  orders->SetValue(data->Mission);
  SetFieldText(number, data->Number);
  SetFieldText(x, data->XCord);
  SetFieldText(y, data->YCord);
  orders->First()->setFocus();
  const int result = dialog.Execute();
  // Copied back whatever the result, because after cmYes the next dialog is filled from this
  // record and would otherwise lose what the player typed.
  data->Mission = orders->Value();
  GetFieldText(number, data->Number);
  GetFieldText(x, data->XCord);
  GetFieldText(y, data->YCord);
  return result;
}
