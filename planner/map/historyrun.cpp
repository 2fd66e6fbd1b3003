/*
 * Starts graphics, draws the history chart and waits for Esc before closing graphics again.
 */
#include "historyrun.h"

#include "conio.h"
#include "graphics.h"
#include "historychart.h"
#include "mouse.h"

const char* HistoryChartRun(const TurnHistory& history) {
  if (!Graphinit()) return "Unable to initialize graphics system";
  DrawHistoryChart(history);
  settextjustify(CENTER_TEXT, TOP_TEXT);
  setcolor(LIGHTGRAY);
  outtextxy((getmaxx() + 1) / 2, getmaxy() - 9, "Press Esc to return.");
  for (;;) {
    const int key = getch();
    if (key == 27) break;
    // Taken out here, else a scan code of 27 would pass for Esc.
    if (key == 0) getch();  // the scan code of an extended key
  }
  closegraph();
  return nullptr;
}
