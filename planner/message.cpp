// The message box every part of the planner uses, its two-line forms, and the About box.
#include <algorithm>
#include <cstring>

#include "commands.h"
#include "helpapp.h"
#include "messagelayout.h"
#include "tvadapt.h"

void THelpApp::Message(const char* Heading, const char* Text) {
  const int length = static_cast<int>(std::strlen(Text));
  const MessageLayout layout = MessageBoxLayout(length);
  TDialog dialog(layout.Dialog, Heading, TDialog::CentreX);
  auto* text = new finalcut::FLabel(finalcut::FString{Text}, &dialog);
  PlaceControl(text, layout.Text);
  auto* ok = dialog.AddButton(layout.Button, "~O~K", cmOK, true);
  ok->setFocus();
  dialog.Execute();
}

namespace {

// A box of two lines, as wide as the longer one, centred across on row 4 of the desktop; the
// buttons go on its fifth and sixth rows.
struct TwoLineBox {
  TwoLineBox(const char* Heading, const char* Line1, const char* Line2)
      : length(static_cast<int>(std::max(std::strlen(Line1), std::strlen(Line2)))),
        dialog(TRect(0, 4, length + 6, 12), Heading, TDialog::CentreX) {
    int row = 2;
    for (const char* line : {Line1, Line2}) {
      auto* text = new finalcut::FLabel(finalcut::FString{line}, &dialog);
      PlaceControl(text, TRect(3, row, length + 3, row + 1));
      ++row;
    }
  }
  int length;
  TDialog dialog;
};

}  // namespace

void THelpApp::Notice(const char* Heading, const char* Line1, const char* Line2) {
  TwoLineBox box(Heading, Line1, Line2);
  const int L = box.length;
  box.dialog.AddButton(TRect(L / 2 - 2, 5, L / 2 + 8, 7), "~O~K", cmOK, true)->setFocus();
  box.dialog.Execute();
}

bool THelpApp::AskYesNo(const char* Heading, const char* Line1, const char* Line2) {
  TwoLineBox box(Heading, Line1, Line2);
  const int L = box.length;
  box.dialog.AddButton(TRect(L / 2 - 9, 5, L / 2 + 1, 7), "~Y~es", cmYes);
  box.dialog.AddButton(TRect(L / 2 + 3, 5, L / 2 + 13, 7), "~N~o", cmNo, true)->setFocus();
  return box.dialog.Execute() == cmYes;
}

void THelpApp::AboutBox() {
  TDialog dialog(TRect(0, 0, 44, 13), "About", TDialog::CentreXY);
  dialog.helpCtx = hcAbout;
  // The static text's lines, each centred in its width.
  const char* lines[] = {"Zephran Dominion Helper", "", "Release 1.7"};
  const TRect area(9, 2, 35, 9);
  int row = area.a_y;
  for (const char* line : lines) {
    auto* label = new finalcut::FLabel(finalcut::FString{line}, &dialog);
    PlaceControl(label, TRect(area.a_x, row, area.b_x, row + 1));
    label->setAlignment(finalcut::Align::Center);
    ++row;
  }
  auto* ok = dialog.AddButton(TRect(16, 10, 27, 12), " OK", cmOK, true);
  ok->setFocus();
  dialog.Execute();
}
