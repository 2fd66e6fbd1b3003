// The game's year read from the received header screen, line by line as the builder reads the
// capture.
#include <gtest/gtest.h>

#include <string>

#include "gameyear.h"

namespace {

// Each call starts a fresh HeaderYear, so no case sees lines fed by an earlier one. A result of 0
// means that no year was found.
int16_t YearOf(const std::string& received) {
  HeaderYear header;
  for (char c : received) header.Feed(c);
  return header.Year();
}

TEST(GameYear, TheNumberAtColumn13TwoLinesBelowTheParenthesis) {
  const std::string head = "\r\nWelcome back, Kira Stone,\r\nruler of (Empire #3)  Tarsk\r\n\r\n";
  // Columns count from 0: "Current Year " is 13 characters, so the digits begin at column 13. In
  // the long-line case, 101 characters make a piece of 80 and one of 21; the second piece counts
  // as the line between, which puts the year two lines below the parenthesis.
  struct Case {
    const char* what;
    std::string received;
    int year;
  } cases[] = {
      {"the header", head + "Current Year 3013       Galaxy 18 x 18\r\n\r\n(Press Return)", 3013},
      {"the year line not ended yet", head + "Current Year 3014", 3014},
      {"carriage returns inside a line are dropped",
       "(x\n\nCurrent\r Year\r 3015\n", 3015},
      {"only the first parenthesis line counts",
       "(a\n(b\nCurrent Year 3016\nCurrent Year 3099\n", 3016},
      {"a parenthesis in column 79 does not count",
       std::string(79, '-') + "(\n(\n\nCurrent Year 3017\n", 3017},
      {"a long line is pieces of 80 characters",
       "(" + std::string(100, 'x') + "\nCurrent Year 3018\n", 3018},
      {"no header before the prompt", "Hit ENTER to begin.\r\n(Press Return)", 0},
      {"nothing at column 13", "(\n\nYear\n", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(YearOf(c.received), c.year) << c.what;
}

}  // namespace
