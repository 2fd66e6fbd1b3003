// How the waits compare the game's bytes with their texts, and how numbers are read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "matching.h"

namespace {

// Index of the byte at which the text completes, or -1.
int CompletesAt(const char* text, const std::string& stream) {
  TextMatch m(text);
  for (std::size_t i = 0; i < stream.size(); ++i)
    if (m.Feed(stream[i])) return static_cast<int>(i);
  return -1;
}

TEST(TextMatch, ABrokenMatchDoesNotRetryTheBreakingByte) {
  struct Case {
    const char* text;
    std::string stream;
    int at;
  } cases[] = {
      {"->", "[A]->", 4},
      {"->", "-->", -1},      // the second hyphen resets, ">" does not begin the text
      {"->", "--->", 3},      // the third hyphen starts a new match
      {"->", "- ->", 3},
      {"MAIN COMMAND", "MAIN MENU: ... MAIN COMMAND ->", 26},
      {"Press Return", "press return", -1},  // case matters
      {"aab", "aaab", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(CompletesAt(c.text, c.stream), c.at) << c.stream;
}

// The first of several texts to complete, counted from 1 (0: none), as the list waits decide.
int FirstOf(const std::vector<const char*>& texts, const std::string& stream) {
  std::vector<TextMatch> m;
  for (const char* t : texts) m.emplace_back(t);
  for (char c : stream)
    for (std::size_t i = 0; i < m.size(); ++i)
      if (m[i].Feed(c)) return static_cast<int>(i) + 1;
  return 0;
}

TEST(TextMatch, TheFirstTextToCompleteWins) {
  const std::vector<const char*> list1 = {"undeleted reports", "undeleted messages",
                                          "You have a world", "Press Return", "MAIN COMMAND"};
  const std::vector<const char*> list3 = {"Creating the", "speed for this fle",
                                          "Perform this Detach"};
  EXPECT_EQ(FirstOf(list1, "You have 3 undeleted messages."), 2);
  EXPECT_EQ(FirstOf(list1, "MAIN COMMAND ->"), 5);
  EXPECT_EQ(FirstOf(list3, "Perform this Detach? "), 3);
  EXPECT_EQ(FirstOf({"Press Return", "non-stop"}, "(or non-stop) Press Return"), 2);
  // "speed for this fleet" completes entry 2 at the "e" after "fl".
  std::string s = "Enter speed for this fleet";
  EXPECT_EQ(FirstOf(list3, s.substr(0, s.find("fle") + 3)), 2);
  EXPECT_EQ(FirstOf(list3, s.substr(0, s.find("fle") + 2)), 0);
}

TEST(NumberReader, ReadsTheNumberTheGameSends) {
  struct Case {
    std::string bytes;
    bool read;
    int value;
  } cases[] = {
      {" 12t", true, 12},     {" 1,234 ", true, 1234}, {"x5", false, 0},
      {"12]", true, 12},      {"--7 ", true, 7},       {"5]", true, 5},
      {"\r\n42\r", true, 42}, {"123456 ", true, 1234}, {"7\b", true, 7},
  };
  for (const Case& c : cases) {
    NumberReader r;
    NumberReader::Result res = NumberReader::More;
    for (char ch : c.bytes) {
      res = r.Feed(ch);
      if (res != NumberReader::More) break;
    }
    EXPECT_EQ(res == NumberReader::Done, c.read) << c.bytes;
    if (c.read) {
      EXPECT_EQ(r.Value(), c.value) << c.bytes;
    }
  }
}

}  // namespace
