// Numbers typed by the player and text taken from fixed-width record fields.
#pragma once

#include <cstddef>
#include <string>

// Decimal as the C library's atoi reads it (blanks and tabs skipped, a sign, digits up to the
// first other character; no digits give 0), kept in 16 bits.
int ReadNumber(const char* text);

// The text of a fixed-width character field: up to its terminator, never past its width.
std::string FieldText(const char* field, std::size_t width);
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  return FieldText(field, N);
}
