// A fleet record rewritten in place in DATABASE.ZDH.
#pragma once

#include <cstdint>

// Fleet record n rewritten in place in File, on the disk before the next order.
void WriteFleetRecord(int16_t n);
