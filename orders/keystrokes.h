// Keystroke strings as the output phase hands them to SendString, and what becomes of them:
// the bytes the game receives, the way a player reads them, and the time their pacing takes.
#pragma once

#include <string>

// The bytes the game receives: every ";" followed by a blank, "!" as a carriage return, and
// nothing for the pause "~".
std::string ReceivedKeys(const std::string& keys);
// The same for reading: a carriage return shown as <CR>.
std::string ShownKeys(const std::string& keys);
// The bytes the game receives (the length of ReceivedKeys).
long KeystrokeCount(const std::string& keys);
// Milliseconds of pacing while the keys are typed: 20 after every key and after the blank
// that follows each ";", 100 more before a blank, 400 for "~".
long PacingMs(const std::string& keys);
