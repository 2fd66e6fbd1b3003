// One map run in its steps: the start (graphics, mouse, layout, boxes, grids, legends and the
// start picture of the view), the event loop, and the end that gives the screen back.
#pragma once

// False when graphics could not start (MapProblem says why); nothing is left to end then.
bool MapRunStart();
// Answers clicks and keys until an exit, then releases the grids and the boxes.
void Process();
void MapRunRelease();
void MapRunEnd();
