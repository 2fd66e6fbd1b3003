// The helper's line of a gateway that ended without its own clean-up (killed, crashed) leaves
// its private directory behind; the next gateway of the same user removes it at its start.
#pragma once

#include <string>

namespace zdproxy {

// Removes, from `base` (the folder the lines are made in), every zdhproxy-XXXXXX directory of
// this user whose gateway is gone: its line a socket that no program holds any more (or the
// directory empty for a minute). Anything else there is left as it is.
void RemoveStaleLineDirectories(const std::string& base);

}  // namespace zdproxy
