// The start of graphics for the map: the detected adapter, or its 640 x 350 mode when the
// planner's EGA mode switch is on.
#include <cstdio>

#include "conio.h"
#include "graphics.h"
#include "mouse.h"
#include "plannerstate.h"

int graph_driver = DETECT;
int graph_mode = 0;
int errcode = grOk;

int Graphinit() {
  graph_driver = DETECT;
  initgraph(&graph_driver, &graph_mode, "");
  if (EGAModeOn) setgraphmode(1);
  errcode = graphresult();
  if (errcode == grTerminalTooSmall) return 0;  // the map run tells the size it needs
  if (errcode != grOk) {
    closegraph();  // the texts and the key belong to the terminal, not to a window left open
    std::printf("graphic error: %s/n", grapherrormsg(errcode));
    std::printf("Press any key to continue.");
    std::fflush(stdout);
    getch();
    return 0;
  }
  return 1;
}
