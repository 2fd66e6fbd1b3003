// The game year that the game's header screen shows on the way to its main menu, read as the
// builder reads it from the capture, and the check that the orders are this year's.
#pragma once

#include <cstdint>
#include <string>

#include "phasestatus.h"

// Follows the received bytes line by line: the first line with "(" in columns 0 to 78, and
// the number at column 13 of the second line below it.
class HeaderYear {
 public:
  void Feed(char c);
  // The year once its line is complete (or, at the end, the line read so far); 0 when the
  // header did not pass.
  int16_t Year() const;

 private:
  void EndLine();
  std::string line_;
  int below_ = -1;   // lines read since the parenthesis line; -1 before it
  bool done_ = false;
  int16_t year_ = 0;
};

// When the game's year is known and differs from CurrYear, asks whether to send the orders
// anyway; N or ESC (also the end of the keyboard's input), or nobody at the keyboard, ends the
// phase with OtherYearStatus before anything is typed, the database untouched.
void CheckGameYear(int16_t gameYear);
