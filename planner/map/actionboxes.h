// The map's action boxes: 14 in views 1 and 2, 12 in views 3 and 4, in a column right of the
// map, or in two rows across the top in the low-resolution layout; labelled by the view.
#pragma once

#include "box.h"

extern BOX* ActionBox;      // the block of the current map run
extern int NumActionBoxes;
extern int ActionBoxColor;  // outlines: light red
extern int ActionTextColor; // labels: yellow

void InitActionBoxes();
void DestroyActionBoxes();
void CreateActionIcon(int Box);

// Line 1 or 2 of a box's label in the current View; "" when the label has one line.
const char* ActionLabel(int Box, int Line);
