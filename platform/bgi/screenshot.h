// The picture as a PNG file, in the colours the screen shows.
#pragma once

namespace bgiplat {

// Writes the current picture to path (8-bit RGB); false when the file cannot be written.
bool WriteScreenshot(const char* path);

}  // namespace bgiplat
