// The build orders screens: the start dialog and the per-planet dialog.
#include <cstdio>
#include <memory>

#include "buildorders.h"
#include "colorviews.h"
#include "commands.h"
#include "fieldtext.h"
#include "helpapp.h"
#include "plannerstate.h"
#include "radiogroup.h"
#include "tvadapt.h"

namespace {

const char YellowEntry[] = "\x09";   // the dialog's label-shortcut colour

void AddStaticText(TDialog& dialog, const TRect& bounds, const char* text) {
  auto* label = new finalcut::FLabel(finalcut::FString{text}, &dialog);
  PlaceControl(label, bounds);
}

}  // namespace

int THelpApp::BuildOrdersDialog(BUILDORDERSDIALOGDATA* data) {
  TDialog dialog(TRect(0, 0, 58, 12), "Build Orders", TDialog::CentreXY);
  dialog.helpCtx = hcBuildOrders;
  // Each input limit is the array size less one, 20 characters for Name and 3 for X and Y, so the
  // text and its closing zero fit when it is read back.
  auto* name = dialog.AddInputLine(TRect(8, 3, 28, 4), sizeof data->Name - 1);
  dialog.AddLabel(TRect(2, 3, 8, 4), "~N~ame:", name);
  auto* x = dialog.AddInputLine(TRect(14, 5, 19, 6), sizeof data->X - 1, FieldKind::Number);
  dialog.AddLabel(TRect(2, 5, 14, 6), "Location ~X~:", x);
  auto* y = dialog.AddInputLine(TRect(23, 5, 28, 6), sizeof data->Y - 1, FieldKind::Number);
  dialog.AddLabel(TRect(20, 5, 23, 6), "~Y~:", y);
  AddStaticText(dialog, TRect(3, 2, 14, 3), "Begin with");
  // The buttons stand in the order of the SortOrder numbers, 0 for name to 4 for available points,
  // so moving one changes what the stored number means.
  auto* sort = AddRadioButtons(dialog, TRect(31, 3, 55, 8),
                               {"~N~ame", "~L~ocation", "C~u~rrent Production",
                                "~M~aximum Production", "A~v~ailable Points"});
  dialog.AddLabel(TRect(31, 2, 48, 3), "Sort Order:", sort->First());
  dialog.AddButton(TRect(11, 9, 21, 11), "~C~ancel", cmCancel);
  dialog.AddButton(TRect(36, 9, 46, 11), "~O~K", cmOK, true);

  SetFieldText(name, data->Name);
  SetFieldText(x, data->X);
  SetFieldText(y, data->Y);
  sort->SetValue(data->SortOrder);
  name->setFocus();
  const int result = dialog.Execute();
  // Cancel leaves the caller's data as it was.
  if (result != cmCancel) {
    GetFieldText(name, data->Name);
    GetFieldText(x, data->X);
    GetFieldText(y, data->Y);
    data->SortOrder = sort->Value();
  }
  return result;
}

int THelpApp::BuildOrdersScreen(int Planet) {
  // The sums are taken once, from the fields as they stand before the dialog opens, so numbers
  // typed afterwards count only when the screen is called again.
  const BuildSums sums = ComputeBuildSums(Planet);
  // The title string is a temporary that ends with this statement, so Text keeps a copy for the
  // dialog, cut to the buffer's size.
  std::snprintf(Text, sizeof Text, "%s", BuildOrdersTitle(Planet).c_str());
  TDialog dialog(TRect(0, 0, 55, 16), Text, TDialog::CentreXY);
  dialog.helpCtx = hcBuildOrders;
  new TBGreenStaticText(&dialog, TRect(3, 2, 52, 3), BuildColumnHeading);
  AddStaticText(dialog, TRect(3, 3, 30, 12), BuildStatusLabels);
  new TYellowStaticText(&dialog, TRect(13, 3, 30, 12), BuildStatusText(Planet, sums).c_str(),
                        YellowEntry);
  // These bounds reach under the cost column at 35 and the fields at 46, so the labels are created
  // first and the others lie on top.
  AddStaticText(dialog, TRect(22, 3, 52, 12), BuildKindLabels);
  new TYellowStaticText(&dialog, TRect(35, 3, 52, 12), BuildCostText(sums).c_str(), YellowEntry);
  finalcut::FLineEdit* fields[MaxBuilds];
  // Field i sits on row 3 + i, beside line i of the kind labels; nine kinds fill rows 3 to 11.
  for (int i = 0; i < MaxBuilds; ++i)
    fields[i] = dialog.AddInputLine(TRect(46, 3 + i, 52, 4 + i), BuildFieldLength,
                                     FieldKind::SignedNumber);
  dialog.AddButton(TRect(2, 13, 13, 15), "~C~ancel", cmCancel);
  dialog.AddButton(TRect(15, 13, 26, 15), "C~h~eck", cmNo);
  dialog.AddButton(TRect(28, 13, 39, 15), "~V~iew Map", cmYes);
  dialog.AddButton(TRect(41, 13, 53, 15), "~O~K", cmOK, true);

  for (int i = 0; i < MaxBuilds; ++i) SetFieldText(fields[i], BuildOrdersData[i]);
  fields[0]->setFocus();
  const int result = dialog.Execute();
  // The fields are read back after every result, Cancel included, so the typed text is still there
  // when the dialog is shown again.
  for (int i = 0; i < MaxBuilds; ++i) GetFieldText(fields[i], BuildOrdersData[i]);
  return result;
}
