/*
 * Reads typed numbers and fixed-width text fields.
 */
#include "numbers.h"

#include <cstdint>
#include <cstring>

int ReadNumber(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  // Unsigned, so a long run of digits wraps around instead of overflowing.
  uint32_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10u + static_cast<uint32_t>(*p - '0');
  if (negative) value = 0u - value;
  // Only the low 16 bits count: 40000 comes back as -25536.
  return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFFu));
}

std::string FieldText(const char* field, std::size_t width) {
  const void* end = std::memchr(field, 0, width);
  return std::string(field, end ? static_cast<const char*>(end) - field : width);
}
