/*
 * Derives the shown text and the byte count from ReceivedKeys, while the pacing walks the raw
 * keys.
 */
#include "keystrokes.h"

std::string ReceivedKeys(const std::string& keys) {
  std::string out;
  for (char c : keys) {
    if (c == '~') continue;
    out += c == '!' ? '\r' : c;
    if (c == ';') out += ' ';
  }
  return out;
}

std::string ShownKeys(const std::string& keys) {
  std::string out;
  for (char c : ReceivedKeys(keys)) {
    if (c == '\r') out += "<CR>";
    else out += c;
  }
  return out;
}

long KeystrokeCount(const std::string& keys) { return static_cast<long>(ReceivedKeys(keys).size()); }

// "~" sends nothing yet takes time: "a;~" gives 20 + 40 + 420 = 480.
long PacingMs(const std::string& keys) {
  long ms = 0;
  for (char c : keys) {
    if (c == ' ') ms += 100;
    if (c == '~') ms += 400;
    ms += 20;
    if (c == ';') ms += 20;
  }
  return ms;
}
