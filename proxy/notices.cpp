// The gateway's own words in the player's screen.
#include "modes.h"

namespace zdproxy {

const char* const kNoCarrier = "\r\nNO CARRIER\r\n";

std::string Notice(const std::string& text) { return "\r\n[zdhproxy] " + text + "\r\n"; }

}  // namespace zdproxy
