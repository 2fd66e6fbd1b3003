// The status line: the three keys as the planner shows them, " ~F1~ Help ", "~F10~ Menu ",
// "~Esc~ Close  ", over the library's status bar that gives them their actions.
#pragma once

#include <final/final.h>

extern const char* const StatusItems[3];

class TStatusLine : public finalcut::FStatusBar {
 public:
  explicit TStatusLine(finalcut::FWidget* parent);

 protected:
  void draw() override;
  void onMouseMove(finalcut::FMouseEvent* ev) override;
};
