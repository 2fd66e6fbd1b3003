// The lines of the output phase's receipt that a call hands to its standard error when the
// phase ended with 2: what `zdhinout receipt` prints of the orders not taken ("Not taken: ..."
// lines) and its last line, the totals. The receipt command reads the game's directory only.
#pragma once

#include <string>
#include <vector>

namespace zdproxy {

// Runs `zdhinout receipt` (the program's path) and waits for its end. False, with the reason
// in *error, when it could not be run or printed nothing.
bool ReceiptNotices(const std::string& zdhinout, std::vector<std::string>* lines, std::string* error);

// Of what the receipt command printed: the "Not taken: " lines and the last line.
std::vector<std::string> NoticeLines(const std::string& printed);

}  // namespace zdproxy
