// What a click and a key do on the map: the action boxes, a sector of the map, the number
// strip with its "More" mark, and the two legends, tested in that order.
#pragma once

// A click at (MouseX, MouseY).
void MouseActivity();
// The action of box BoxNumber in the current View.
void BoxAction(int Box);
// A key: Esc leaves the map, f and p describe the fleet and planet picked, i the mouse.
void KeyActivity(int Key);
