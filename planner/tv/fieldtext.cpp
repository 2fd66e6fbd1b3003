/*
 * Moves text between line edits and fixed-size character arrays.
 */
#include "fieldtext.h"

#include <cstring>
#include <string>

void SetFieldText(finalcut::FLineEdit* line, const char* field, std::size_t size) {
  const void* end = std::memchr(field, 0, size);
  // A field without a zero byte is read to its full size and no further.
  const std::size_t length = end ? static_cast<const char*>(end) - field : size;
  line->setText(finalcut::FString{std::string(field, length)});
}

void GetFieldText(const finalcut::FLineEdit* line, char* field, std::size_t size) {
  if (size == 0) return;
  const std::string typed = line->getText().toString();
  // One byte is kept for the terminator: a size of 8 takes at most 7 bytes.
  const std::size_t length = typed.size() < size - 1 ? typed.size() : size - 1;
  std::memset(field, 0, size);
  std::memcpy(field, typed.data(), length);
}
