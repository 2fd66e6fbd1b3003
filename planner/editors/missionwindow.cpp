/*
 * Keeps the list of mission numbers on screen during the walk over the fleets. MissionText opens
 * the window and returns at once, and CloseMissionText removes it; MissionTextBox links the two,
 * so each opening needs its closing before the next.
 */
#include "missionwindow.h"

#include "helpapp.h"
#include "missionnumbers.h"
#include "tvadapt.h"

finalcut::FDialog* MissionTextBox = nullptr;

namespace {

// Takes neither the focus nor the mouse, so it is never raised over the dialogs.
class TMissionWindow : public TDialog {
 public:
  TMissionWindow() : TDialog(TRect(0, 16, 72, 22), "Mission Numbers", TDialog::CentreX) {
    setFocusable(false);
    for (int row = 0; row < MissionNumberRows; ++row) {
      auto* text =
          new finalcut::FLabel(finalcut::FString{MissionNumbersRow(row)}, this);
      PlaceControl(text, TRect(3, row + 1, 70, row + 2));
    }
  }

 protected:
  // Ignored events are left for others to handle, so keys are not swallowed here.
  void onKeyPress(finalcut::FKeyEvent* ev) override { ev->ignore(); }
  void onMouseDown(finalcut::FMouseEvent*) override {}
  void onMouseUp(finalcut::FMouseEvent*) override {}
  void onMouseMove(finalcut::FMouseEvent*) override {}
  void onMouseDoubleClick(finalcut::FMouseEvent*) override {}
  void onAccel(finalcut::FAccelEvent* ev) override { ev->ignore(); }
};

}  // namespace

void THelpApp::MissionText() {
  auto* window = new TMissionWindow();
  window->show();
  window->redraw();
  MissionTextBox = window;
}

void THelpApp::CloseMissionText() {
  // Deleting the window also deletes its labels, and a null pointer does no harm.
  delete MissionTextBox;
  MissionTextBox = nullptr;
  // The redraw clears the place where the window stood.
  if (auto* desktop = Desktop()) desktop->redraw();
}
