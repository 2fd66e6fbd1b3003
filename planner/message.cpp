// The message box every part of the planner uses, and the About box.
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
