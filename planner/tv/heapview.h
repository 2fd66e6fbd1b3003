// THeapView: the memory figure in the last 14 columns of the menu bar line.
#pragma once

#include <final/final.h>

class THeapView : public finalcut::FWidget {
 public:
  explicit THeapView(finalcut::FWidget* menuBar);
  // Redraws itself when the figure has changed.
  void update();

 protected:
  void draw() override;
  void adjustSize() override;

 private:
  long shown_ = -1;
};
