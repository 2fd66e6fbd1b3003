// "Change Port": the serial port the input/output driver uses. The configuration is saved
// whatever the outcome.
#include <cstdio>
#include <string>

#include "commands.h"
#include "helpapp.h"
#include "portinput.h"
#include "tvadapt.h"

// Asks for the port in a dialog that starts with the current one; Cancel or an invalid entry
// leaves Port as it was.
void THelpApp::ChangeCFG() {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%d", Port);
  int result;
  std::string typed;
  {
    TDialog dialog(TRect(0, 0, 30, 7), "Change Port", TDialog::CentreXY);
    dialog.helpCtx = hcConfiguration;
    auto* input = dialog.AddInputLine(TRect(18, 2, 22, 3), 3, FieldKind::Number);
    input->setText(buffer);
    dialog.AddLabel(TRect(7, 2, 17, 3), "COM ~P~ort: ", input);
    dialog.AddButton(TRect(2, 4, 12, 6), "~C~ancel", cmCancel);
    dialog.AddButton(TRect(18, 4, 28, 6), "~O~K", cmOK, true);
    input->setFocus();
    result = dialog.Execute();
    // The text is copied out here because the dialog and its input line end with this block.
    typed = input->getText().toString();
  }
  if (result != cmCancel) {
    // A result of 0 means no valid port, so it never reaches Port.
    if (const int port = PortFromText(typed.substr(0, 3).c_str()))
      Port = static_cast<int16_t>(port);
    else
      Message("Change Port", "Invalid port number.");
  }
  SaveCFGData();
}
