// The receipt of the last output phase: RECEIPT.ZDH holds the game's lists as they were read
// back, then a line "Receipt:" and the receipt's own lines ("Not taken: ...", the totals).
#pragma once

#include <string>
#include <vector>

extern const char ReceiptFile[];  // "RECEIPT.ZDH"
extern const char ReceiptMark[];  // "Receipt:"

// The lines after the last "Receipt:" line. False when the file cannot be read or holds no
// receipt (an output phase cut off before its end).
bool ReadReceiptLines(std::vector<std::string>& lines, const char* name = ReceiptFile);
