// The game's answer to an order: its own words between the order's keys and the next order's,
// the dialogue left out, and whether they say no.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameanswer.h"

namespace {

TEST(GameAnswer, TheGamesOwnWordsWithoutTheDialogue) {
  struct Case {
    const char* bytes;
    const char* words;
  } cases[] = {
      {"\r\nUnload transports of which fleet? 3\r\nFleet 3 is not at one of your worlds.\r\n"
       "Press Return 1\r\n\r\nFLEET COMMAND -> ; \r\n",
       "Fleet 3 is not at one of your worlds."},
      {"\r\nChange R)OE or S)peed? r\r\nChange the ROE of which fleet? 3\r\n"
       "Fleet 3 has ROE 6.\r\n0 indicates the ROE of a fleet that always flees.\r\n"
       "New ROE (0-10): 7\r\nROE set to 7.\r\nPress Return \r\n",
       "Fleet 3 has ROE 6. ROE set to 7."},
      {"\x1b[1;37mNew speed [6]: \x1b[0m 9\r\nSpeed set to 6.\r\n", "Speed set to 6."},
      {"\r\nDestination X: 40\r\nDestination Y: 7\r\n(40,7) is outside the galaxy.\r\n",
       "(40,7) is outside the galaxy."},
      {"\r\nFleet 1 at (10,22): No standing orders.\r\nNEW ORDERS:\r\n", "Fleet 1 at (10,22): No standing orders."},
      {"\r\nu; 3; 1; \r\nY\r\n\r\nMAIN COMMAND -> \r\n", ""},
      {"Creating the 7th fleet.\r\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GameWords(c.bytes), c.words) << c.bytes;
}

TEST(GameAnswer, WordsThatSayNo) {
  for (const char* no : {"Fleet 2 has no empty transports.", "Fleet 7 is not at one of your worlds.",
                         "Fleet 3 lacks the firepower to fight; it always flees.",
                         "(40,7) is outside the galaxy.", "Order cancelled.", "Orders unchanged.",
                         "There is no mission 17.", "Nothing loaded."})
    EXPECT_TRUE(SaysRefused(no)) << no;
  for (const char* yes : {"2 armies board fleet 2 at Orora Prime.", "Speed set to 6.",
                          "Fleet 1 at (10,22): No standing orders. Orders recorded.", ""})
    EXPECT_FALSE(SaysRefused(yes)) << yes;
}

// The phase types ahead of the game: an order's answer runs from the game's echo of its keys to
// the next order's echo, whatever prompt the phase went on at.
TEST(GameAnswer, EachOrdersAnswerFromItsEchoToTheNext) {
  AnswerStream s;
  auto feed = [&s](const std::string& text) {
    for (char c : text) s.Feed(c);
  };
  feed("FLEET COMMAND -> ");
  s.Typed(0, "u;9;3;\r;\r");
  feed("\r\n\r\nFLEET COMMAND -> ");  // a prompt of the order before, come late
  s.Typed(1, "l;10;3;\r;\r");
  feed("u; 9; 3; \r\nUnload transports of which fleet? 9\r\nFleet 9 is not at one of your worlds.\r\n"
       "Press Return 3\r\n\r\nFLEET COMMAND -> ; \r\n");
  s.Typed(-1, "c;s;4\r");  // keys of the order noted next
  s.Belongs(2);
  feed("l; 10; 3; \r\nLoad how many transports (0-1)? 3\r\n1 armies board fleet 10 at Orora.\r\n"
       "Press Return ; \r\n\r\nFLEET COMMAND -> c; s; 4\r\nNew speed [5]:  9\r\nSpeed set to 5.\r\n");
  const auto answers = s.Take();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0], std::make_pair(0, std::string("Fleet 9 is not at one of your worlds.")));
  EXPECT_EQ(answers[1], std::make_pair(1, std::string("1 armies board fleet 10 at Orora.")));
  EXPECT_EQ(answers[2], std::make_pair(2, std::string("Speed set to 5.")));
  // The first two are settled; the last may still grow.
  feed("Press Return \r\n");
  s.Typed(3, "q\r");
  const auto more = s.Take();
  ASSERT_EQ(more.size(), 2u);
  EXPECT_EQ(more[0], std::make_pair(2, std::string("Speed set to 5.")));
  EXPECT_EQ(more[1].first, 3);
}

}  // namespace
