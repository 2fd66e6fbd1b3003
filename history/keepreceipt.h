// The output phase's receipt kept beside its turn: history/<year>/RECEIPT.ZDH.gz, in the entry
// the input phase made for the year. A year without an entry keeps no receipt.
#pragma once

#include <string>

// True when the receipt was kept, or when the year has no entry to keep it in; false, with the
// reason, when it could not be written (an older receipt of the year then stays as it was).
bool KeepReceipt(int year, const char* receiptFile, std::string* problem);
