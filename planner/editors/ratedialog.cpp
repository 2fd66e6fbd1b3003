// The "Change Tax Rate" dialog on a text buffer.
#include "commands.h"
#include "fieldtext.h"
#include "helpapp.h"
#include "tvadapt.h"

int THelpApp::ChangeRateScreen(char* buffer, std::size_t size) {
  TDialog dialog(TRect(0, 0, 30, 7), "Change Tax Rate", TDialog::CentreXY);
  // The 3 equals RateBufferSize less its terminator, so the two must change together.
  auto* rate = dialog.AddInputLine(TRect(17, 2, 23, 3), 3, FieldKind::Number);
  dialog.AddLabel(TRect(6, 2, 16, 3), "Tax ~R~ate: ", rate);
  dialog.AddButton(TRect(2, 4, 12, 6), "~C~ancel", cmCancel);
  dialog.AddButton(TRect(18, 4, 28, 6), "~O~K", cmOK, true);

  SetFieldText(rate, buffer, size);
  rate->setFocus();
  const int result = dialog.Execute();
  // After Cancel the caller's buffer keeps its old text; any other result copies the field back,
  // still unchecked, for ChangeRate to test.
  if (result != cmCancel) GetFieldText(rate, buffer, size);
  return result;
}
