// The capture file of the input phase.
#pragma once

extern int Segment;  // the result of the last LookForMany

// Writes a marker of the driver's own into the capture, in text mode.
void WriteFile(const char* text);
