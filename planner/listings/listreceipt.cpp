// General > Last Receipt: the last output phase's receipt in a list window as wide as the
// terminal, as its lines are long.
#include <memory>

#include "commands.h"
#include "displaywindow.h"
#include "helpapp.h"
#include "receiptlisting.h"

void THelpApp::LastReceipt() {
  auto list = std::make_unique<DISPLAYPARMS>();
  FillReceiptList(*list);
  const int height = ListWindowHeight(list->NumItems);
  OpenListWindow(list.release(), height, "Last Receipt", hcLastReceipt, ListWidth::Terminal);
}
