// Far addresses of buffers, for code that hands a driver a buffer as segment and offset.
// Every buffer that was ever asked for one gets a number; zero is no buffer.
#pragma once

unsigned FP_SEG(const void* buffer);
unsigned FP_OFF(const void* buffer);

// The buffer at a far address, or nullptr when none was given out there.
void* FarBuffer(unsigned segment, unsigned offset);
