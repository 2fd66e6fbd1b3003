// The far heap as DOS keeps it: a large block freed goes back to the system at once, so that
// a program that holds a few large buffers one after another never holds their sum.
#pragma once

// From here on every block of 128 KiB or more is a mapping of its own, unmapped when freed
// (the C library would otherwise start keeping freed large blocks for later requests).
void UseFarHeap();
