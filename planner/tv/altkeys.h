// Alt and a letter as terminals send it: ESC before the letter (the text screen library reads
// that itself), or the letter with its eighth bit set (mlterm's default), which arrives as the
// character 0x80 above the letter.
#pragma once

#include <cstdint>

// The letter, in lower case, that Alt was pressed with when `key` (a character code) is a
// letter with its eighth bit set; 0 for any other key.
char EightBitAltLetter(std::uint32_t key);
