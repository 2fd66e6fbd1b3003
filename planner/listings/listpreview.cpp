// Control > Preview Orders: the output phase's orders in a list window.
#include <memory>

#include "commands.h"
#include "displaywindow.h"
#include "helpapp.h"
#include "previewlisting.h"

void THelpApp::PreviewOrders() {
  auto list = std::make_unique<DISPLAYPARMS>();
  FillPreviewList(*list);
  const int height = ListWindowHeight(list->NumItems);
  OpenListWindow(list.release(), height, "Preview Orders", hcPreviewOrders,
                 ListWidth::Terminal);
}
