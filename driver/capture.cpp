/*
 * Writes text through the shared File, and nothing while none is open.
 */
#include "capture.h"

#include <cstdio>

#include "zdhinout.h"

int Segment = 0;

void WriteFile(const char* text) {
  if (File) std::fputs(text, File);
}
