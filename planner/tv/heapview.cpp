/*
 * Shows the heap's byte count at the right end of the menu bar. update() compares the count with
 * shown_ and redraws on a change; draw() prints shown_, not a fresh count, so the figure moves
 * only when update() is called.
 */
#include "heapview.h"

#include <cstdio>

#include "heapcount.h"

THeapView::THeapView(finalcut::FWidget* menuBar) : finalcut::FWidget(menuBar) {
  setFocusable(false);
  adjustSize();
}

void THeapView::adjustSize() {
  finalcut::FWidget::adjustSize();
  auto* bar = getParentWidget();
  const int width = bar ? static_cast<int>(bar->getWidth()) : 80;
  // On an 80-column bar x is 67, and the 14 cells cover columns 67 to 80.
  setGeometry(finalcut::FPoint{width - 13, 1}, finalcut::FSize{14, 1}, false);
}

void THeapView::update() {
  const long now = static_cast<long>(HeapInUse());
  // The menu bar line may have changed its width with the terminal.
  auto* bar = getParentWidget();
  if (bar && getX() != static_cast<int>(bar->getWidth()) - 13) {
    adjustSize();
    // No count equals -1, so the test below redraws at the new place.
    shown_ = -1;
  }
  if (now != shown_) {
    shown_ = now;
    redraw();
  }
}

void THeapView::draw() {
  char figure[32];
  std::snprintf(figure, sizeof figure, "%13ld ", shown_ < 0 ? 0L : shown_);
  auto* bar = getParentWidget();
  if (bar) setColor(bar->getForegroundColor(), bar->getBackgroundColor());
  print() << finalcut::FPoint{1, 1} << figure;
}
