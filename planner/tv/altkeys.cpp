/*
 * Maps codes 0x80 to 0xFF back to a lower-case letter: 0xC1 becomes 0x41, 'A', and then 'a'.
 */
#include "altkeys.h"

char EightBitAltLetter(std::uint32_t key) {
  if (key < 0x80 || key > 0xFF) return 0;
  const std::uint32_t plain = key - 0x80;
  if (plain >= 'a' && plain <= 'z') return static_cast<char>(plain);
  if (plain >= 'A' && plain <= 'Z') return static_cast<char>(plain - 'A' + 'a');
  return 0;
}
