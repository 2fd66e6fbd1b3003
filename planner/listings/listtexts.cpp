// The starbase, empire status, other empires and report listings.
#include <memory>

#include "displaywindow.h"
#include "commands.h"
#include "helpapp.h"
#include "radiogroup.h"
#include "tvadapt.h"

void THelpApp::ListStarbases() {
  auto list = std::make_unique<DISPLAYPARMS>();
  FillStarbaseList(*list);
  // The record must be filled before this, since the height comes from NumItems, and it is given
  // up by release() only after that number has been read.
  const int height = ListWindowHeight(list->NumItems);
  OpenListWindow(list.release(), height, "Starbases Listing", hcNocontext);
}

void THelpApp::ListStatusLines() {
  auto list = std::make_unique<DISPLAYPARMS>();
  FillStatusList(*list);
  const int height = ListWindowHeight(list->NumItems);
  OpenListWindow(list.release(), height, "Empire Status", hcNocontext);
}

// Runs the sort dialog on the caller's record. The buttons stand in the order of the SortOrder
// numbers, 0 for empire id, 1 for planets owned and 2 for current production, so a new caption has
// to keep that numbering.
int THelpApp::EmpireLinesDialog(EMPIRELINESDATA* data) {
  TDialog dialog(TRect(0, 0, 30, 11), "Other Empires", TDialog::CentreXY);
  dialog.helpCtx = hcEmpires;
  auto* sort = AddRadioButtons(dialog, TRect(3, 3, 27, 6),
                                 {"Empire ~I~d", "~P~lanets Owned", "C~u~rrent Production"});
  dialog.AddLabel(TRect(2, 2, 25, 3), "Sort Order:", sort->First());
  dialog.AddButton(TRect(2, 8, 12, 10), "~C~ancel", cmCancel);
  dialog.AddButton(TRect(18, 8, 28, 10), "~O~K", cmOK, true);
  sort->SetValue(data->SortOrder);
  sort->First()->setFocus();
  const int result = dialog.Execute();
  // A cancelled dialog leaves SortOrder unchanged, and the caller uses the returned command to
  // tell the two cases apart.
  if (result != cmCancel) data->SortOrder = sort->Value();
  return result;
}

void THelpApp::ListEmpireLines() {
  auto data = std::make_unique<EMPIRELINESDATA>();
  // Cancel returns before a list record is made, so no window opens.
  if (EmpireLinesDialog(data.get()) == cmCancel) return;
  auto list = std::make_unique<DISPLAYPARMS>();
  FillEmpireList(*data, *list);
  const int height = ListWindowHeight(list->NumItems);
  OpenListWindow(list.release(), height, "Other Empires", hcNocontext);
}

void THelpApp::ListReptLines() {
  auto list = std::make_unique<DISPLAYPARMS>();
  FillReportList(*list);
  // FillReportList has already limited the items to MaxDisplayLines, so the height follows the
  // lines listed and not the length of the report.
  const int height = ReportWindowHeight(list->NumItems);
  OpenListWindow(list.release(), height, "Reports Listing", hcNocontext);
}

// Works like EmpireLinesDialog: the choice is loaded before Execute and read back afterwards,
// while the dialog and its buttons still exist.
int THelpApp::HistoryDialog(HISTORYDATA* data) {
  TDialog dialog(TRect(0, 0, 30, 10), "History", TDialog::CentreXY);
  dialog.helpCtx = hcHistory;
  auto* sort = AddRadioButtons(dialog, TRect(3, 3, 27, 5), {"~N~ewest First", "~O~ldest First"});
  dialog.AddLabel(TRect(2, 2, 25, 3), "Sort Order:", sort->First());
  dialog.AddButton(TRect(2, 7, 12, 9), "~C~ancel", cmCancel);
  dialog.AddButton(TRect(18, 7, 28, 9), "~O~K", cmOK, true);
  sort->SetValue(data->SortOrder);
  sort->First()->setFocus();
  const int result = dialog.Execute();
  if (result != cmCancel) data->SortOrder = sort->Value();
  return result;
}

// The kept years of this game, read when the listing opens; the turn being planned is not
// among them until the next build keeps it.
void THelpApp::ListHistory() {
  auto data = std::make_unique<HISTORYDATA>();
  if (HistoryDialog(data.get()) == cmCancel) return;
  // The owner id and the map's largest x coordinate together tell ReadHistory which game is meant.
  GameIdentity game{MyOwnerId, MaxXCord};
  auto list = std::make_unique<DISPLAYPARMS>();
  // The years are read only after the dialog has been confirmed, and the chosen order is applied
  // while the list is filled.
  FillHistoryList(ReadHistory(&game), *data, *list);
  const int height = ListWindowHeight(list->NumItems);
  OpenListWindow(list.release(), height, "History", hcHistory, ListWidth::Terminal);
}
