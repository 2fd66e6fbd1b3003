// What an input line takes as it is typed. A number field holds only what a number can be
// written as: digits, and where the order gives negatives a meaning of its own (an answer that
// names them) one minus in front. What a field holds is read as before (ReadNumber).
#pragma once

#include <string>

enum class FieldKind {
  Text,           // anything: names, owner ids
  Number,         // digits only
  SignedNumber,   // digits with one leading minus
};

// True when `text` is something a field of this kind may hold, also while it is being typed
// (so "" and "-" are, "4a" and "5-" are not).
bool FieldHolds(FieldKind kind, const std::wstring& text);
