/*
 * Tests a field's whole text against its kind; an empty text passes for each kind.
 */
#include "numberfield.h"

bool FieldHolds(FieldKind kind, const std::wstring& text) {
  if (kind == FieldKind::Text) return true;
  std::size_t i = 0;
  // Only a minus at index 0 is skipped; a later one fails the digit test.
  if (kind == FieldKind::SignedNumber && !text.empty() && text[0] == L'-') i = 1;
  for (; i < text.size(); ++i)
    if (text[i] < L'0' || text[i] > L'9') return false;
  return true;
}
