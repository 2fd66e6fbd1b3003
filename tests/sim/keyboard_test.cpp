#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "keyboard.h"

using zdsim::Keyboard;

namespace {

struct Feed {
  explicit Feed(std::string s) : text(std::move(s)) {}
  std::string text, echo;
  size_t pos = 0;
  Keyboard kb{[this] { return pos < text.size() ? (unsigned char)text[pos++] : -1; },
              [this](const std::string& e) { echo += e; }};
};

TEST(TypeAhead, SplitsLinesIntoAnswers) {
  struct Case { const char* line; std::vector<std::string> answers; };
  const Case cases[] = {
      {"p; t; 20; q", {"p", "t", "20", "q"}},
      {"l; 7; 2; ", {"l", "7", "2"}},     // the ";" before Return gives no empty answer
      {"; ", {""}},
      {"", {""}},
      {"   ", {""}},
      {"; q", {"", "q"}},
      {" i", {"i"}},
      {"Y ", {"Y"}},
      {"a;;b", {"a", "", "b"}},
      {"Using it.  Try it!", {"Using it.  Try it!"}},
  };
  for (const auto& c : cases) {
    auto got = Keyboard::Split(c.line);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.answers) << "line '" << c.line << "'";
  }
}

TEST(TypeAhead, AnswersComeFromTheLineTypedAhead) {
  Feed f("p; t; 20; q\r");
  EXPECT_EQ(f.kb.Command(), "p");
  EXPECT_EQ(f.kb.Command(), "t");
  EXPECT_EQ(f.kb.Answer(), "20");
  EXPECT_EQ(f.kb.Command(), "q");
  EXPECT_THROW(f.kb.Answer(), zdsim::LineClosed);
  // The line shows as typed, each later answer after its own prompt.
  EXPECT_EQ(f.echo, "p; t; 20; q\r\nt\r\n20\r\nq\r\n");
}

TEST(TypeAhead, MenusPassOverEmptyAnswersAndQuestionsTakeThem) {
  Feed f("\r; q\r\r");
  EXPECT_EQ(f.kb.Answer(), "");    // a "Press Return"
  EXPECT_EQ(f.kb.Command(), "q");  // the empty answer before q is passed over
  EXPECT_EQ(f.kb.Answer(), "");
}

TEST(TypeAhead, KeyQuestionsTakeOneKeyWithoutReturn) {
  Feed f("\r Y \rx\r");
  EXPECT_EQ(f.kb.Key(), 'Y');     // line end and blanks before the key are passed over
  EXPECT_EQ(f.kb.Answer(), "");   // " \r" after it is a line of its own
  EXPECT_EQ(f.kb.Answer(), "x");
}

TEST(TypeAhead, BackspaceEditsTheLine) {
  Feed f("ab\bc\r");
  EXPECT_EQ(f.kb.Answer(), "ac");
}

}  // namespace
