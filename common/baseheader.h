// The header of DATABASE.ZDH, its text of words and numbers, and what makes a database whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct BaseHeader {
  char OwnerId[4] = {};  // one blank-free word of at most three characters
  int16_t NumPlanets = 0, NumFleets = 0, NumStarbases = 0, NumStatusLines = 0,
          NumEmpireLines = 0, NumReptLines = 0, NumMyPlanets = 0, MaxXCord = 0, MaxYCord = 0,
          TaxRate = 0, NewRate = 0, EnterCmdsOn = 0;
  long Length = 0;  // bytes of the header, the blank that ends it included
};

// The reason ReadBaseHeader gives for a file that does not start with the database's word.
extern const char* const NotADatabase;

// Reads a header from `next` (a byte at a time, -1 at the end) and nothing past the blank that
// ends it. Null when it reads, else the reason: NotADatabase or what is wrong with it.
const char* ReadBaseHeader(const std::function<int()>& next, BaseHeader& out);

// The header as written: the word, the format number and the owner id (made a readable word),
// then each number, every one followed by a single blank.
std::string BaseHeaderText(const BaseHeader& h);

// Why a database of this header and `fileLength` bytes in all is not whole: a count out of its
// range, a galaxy of a size the game does not have, a length other than its counts call for.
// Empty when it is whole.
std::string DatabaseDamage(const BaseHeader& h, long long fileLength);
