// "Fleet Orders": the start dialog and the per-fleet dialog.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "colorviews.h"
#include "commands.h"
#include "fleetorderstexts.h"
#include "helpapp.h"
#include "numbers.h"
#include "radiogroup.h"
#include "tvadapt.h"

namespace {

// The whole array is zeroed first and at most N - 1 characters are copied, so the text always ends
// in a zero and longer input is cut.
template <std::size_t N>
void ReadBack(char (&field)[N], const finalcut::FLineEdit* line) {
  const std::string text = line->getText().toString();
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// The rows a static text shows in a view `width` columns wide: its lines, each longer one
// broken at the last blank that fits, blanks at a break dropped.
std::vector<std::string> StaticRows(const std::string& text, std::size_t width) {
  std::vector<std::string> rows;
  std::size_t p = 0;
  while (p < text.size()) {
    const std::size_t newline = text.find('\n', p);
    const std::size_t end = newline == std::string::npos ? text.size() : newline;
    // A line that fits is taken whole and its newline skipped. An empty line gives an empty row,
    // but a newline at the very end adds none.
    if (end - p <= width) {
      rows.push_back(text.substr(p, end - p));
      p = end == text.size() ? end : end + 1;
      continue;
    }
    // The search begins one character past the row, so a word that just fills the width stays
    // whole. FleetHiddenDestination at width 13 has a blank at index 13: the first row is its
    // characters 0 to 12, and the second starts at the Y.
    std::size_t cut = text.rfind(' ', p + width);
    // Without a usable blank the word is cut at the width, which also keeps p moving forward.
    if (cut == std::string::npos || cut <= p) cut = p + width;
    rows.push_back(text.substr(p, cut - p));
    p = cut;
    while (p < end && text[p] == ' ') ++p;
  }
  return rows;
}

// A static text that fills its bounds: every row of them is drawn, blank past the text, so it
// covers whatever was inserted under it.
void AddStaticText(TDialog& dialog, const TRect& bounds, const char* text) {
  // The width is at least 1, because StaticRows would never advance with a width of 0.
  const std::size_t width = static_cast<std::size_t>(std::max(bounds.Width(), 1));
  std::vector<std::string> rows = StaticRows(text, width);
  // Rows beyond the height of the bounds are dropped.
  for (int r = 0; r < bounds.Height(); ++r) {
    std::string row = r < static_cast<int>(rows.size()) ? rows[r] : std::string();
    row.resize(width, ' ');
    auto* label = new finalcut::FLabel(finalcut::FString{row}, &dialog);
    PlaceControl(label, TRect(bounds.a_x, bounds.a_y + r, bounds.b_x, bounds.a_y + r + 1));
  }
}

constexpr char YellowEntry[] = "\x09";   // the dialog's label-shortcut colour

}  // namespace

int THelpApp::FleetOrdersDialog(FLEETORDERSDIALOGDATA* data) {
  TDialog dialog(TRect(0, 0, 58, 11), "Fleet Orders", TDialog::CentreXY);
  dialog.helpCtx = hcFleetOrders;
  // The limits 5 and 3 are the sizes of Number, X and Y less the closing zero.
  auto* number = dialog.AddInputLine(TRect(17, 3, 23, 4), 5, FieldKind::Number);
  dialog.AddLabel(TRect(2, 3, 16, 4), "~F~leet Number:", number);
  auto* x = dialog.AddInputLine(TRect(14, 5, 19, 6), 3, FieldKind::Number);
  dialog.AddLabel(TRect(2, 5, 14, 6), "Location ~X~:", x);
  auto* y = dialog.AddInputLine(TRect(23, 5, 28, 6), 3, FieldKind::Number);
  dialog.AddLabel(TRect(20, 5, 23, 6), "~Y~:", y);
  AddStaticText(dialog, TRect(3, 2, 14, 3), "Begin with");
  // The position of a button is the SortOrder number, which WalkList uses as an index into
  // FleetSortFcns, so both must keep the same order.
  auto* sort = AddRadioButtons(dialog, TRect(31, 3, 55, 7),
                               {"~N~umber", "~M~ission", "~L~ocation", "~D~estination"});
  dialog.AddLabel(TRect(31, 2, 48, 3), "Sort Order:", sort->First());
  dialog.AddButton(TRect(11, 8, 21, 10), "~C~ancel", cmCancel);
  dialog.AddButton(TRect(36, 8, 46, 10), "~O~K", cmOK, true);

  number->setText(data->Number);
  x->setText(data->X);
  y->setText(data->Y);
  sort->SetValue(data->SortOrder);
  number->setFocus();
  const int result = dialog.Execute();
  if (result != cmCancel) {
    ReadBack(data->Number, number);
    ReadBack(data->X, x);
    ReadBack(data->Y, y);
    data->SortOrder = sort->Value();
  }
  return result;
}

// Works on FleetOrdersData only: the fleet's record is read for display and left unchanged, and
// the caller acts on the returned command.
int THelpApp::FleetOrdersScreen(int Fleet) {
  const std::string title = FleetOrdersTitle(Fleet);
  // The dialog ends above row 16, where the Mission Numbers window begins, so both can be seen
  // together.
  TDialog dialog(TRect(0, 1, 58, 15), title.c_str(), TDialog::CentreX);
  dialog.helpCtx = hcFleetOrders;
  new TBGreenStaticText(&dialog, TRect(3, 1, 55, 2), FleetOrdersHeading);
  AddStaticText(dialog, TRect(3, 2, 18, 10), FleetUnitNames);
  new TYellowStaticText(&dialog, TRect(16, 2, 21, 10), FleetUnitCounts(Fleet).c_str(),
                        YellowEntry);

  // The dialog's fields, in the order Tab walks them; absent ones stay as they are.
  finalcut::FLineEdit* lines[NumFleetFields] = {};
  for (int u = 0; u < MaxUnits; ++u) lines[u] = dialog.AddInputLine(TRect(24, 2 + u, 30, 3 + u), 5, FieldKind::SignedNumber);

  AddStaticText(dialog, TRect(35, 2, 44, 8), FleetOrderNames);
  new TYellowStaticText(&dialog, TRect(43, 2, 46, 8), FleetCurrentOrders(Fleet).c_str(),
                        YellowEntry);
  // The covers go in after the current values, to hide them, and before the input lines. The
  // join-to cover spans columns 43 to 55 and would otherwise lie over the field at 49.
  if (HidesDestination(Fleet)) AddStaticText(dialog, TRect(35, 3, 48, 5), FleetHiddenDestination);
  if (HidesJoinTo(Fleet)) AddStaticText(dialog, TRect(43, 5, 55, 6), FleetHiddenJoinTo);
  for (int k = 0; k < 6; ++k) lines[7 + k] = dialog.AddInputLine(TRect(49, 2 + k, 55, 3 + k), 5, FieldKind::SignedNumber);

  if (HasLoadControls(Fleet)) {
    AddStaticText(dialog, TRect(35, 8, 44, 10), FleetLoadNames);
    new TYellowStaticText(&dialog, TRect(43, 8, 46, 10), FleetLoadCounts(Fleet).c_str(),
                          YellowEntry);
    lines[13] = dialog.AddInputLine(TRect(49, 8, 55, 9), 5, FieldKind::SignedNumber);
    lines[14] = dialog.AddInputLine(TRect(49, 9, 55, 10), 5, FieldKind::SignedNumber);
  }

  dialog.AddButton(TRect(2, 11, 13, 13), "~C~ancel", cmCancel);
  dialog.AddButton(TRect(16, 11, 27, 13), "C~l~ear", cmNo);
  dialog.AddButton(TRect(30, 11, 41, 13), "~V~iew Map", cmYes);
  dialog.AddButton(TRect(44, 11, 56, 13), "~O~K", cmOK, true);

  for (int k = 0; k < NumFleetFields; ++k)
    if (lines[k]) lines[k]->setText(finalcut::FString{FieldText(FleetOrdersData[k])});
  lines[0]->setFocus();
  dialog.unsetVisibleCursor();
  const int result = dialog.Execute();
  // The text is stored for every result, since a refused OK and View Map show the dialog again
  // with it. Clear empties the array afterwards in FleetOrdersBody.
  for (int k = 0; k < NumFleetFields; ++k)
    if (lines[k]) ReadBack(FleetOrdersData[k], lines[k]);
  return result;
}
