// Input lines over fixed-width text fields: the field's text goes in, and the typed text comes
// back into the field, cut to its size and always terminated.
#pragma once

#include <cstddef>

#include <final/final.h>

void SetFieldText(finalcut::FLineEdit* line, const char* field, std::size_t size);
void GetFieldText(const finalcut::FLineEdit* line, char* field, std::size_t size);

template <std::size_t N>
void SetFieldText(finalcut::FLineEdit* line, const char (&field)[N]) {
  SetFieldText(line, field, N);
}
template <std::size_t N>
void GetFieldText(const finalcut::FLineEdit* line, char (&field)[N]) {
  GetFieldText(line, field, N);
}
