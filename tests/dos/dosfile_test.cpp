// DOS text mode on files, and the decoding of terminal key sequences into DOS keys.
#include <gtest/gtest.h>

#include <string>

#include "dosfile.h"
#include "keys.h"
#include "scratch.h"

namespace {

TEST(DosFile, TextModeWritesLineFeedsAsCrLf) {
  zdtest::ScratchDir dir;
  std::FILE* f = dosfopen("T.TXT", "wt");
  ASSERT_NE(f, nullptr);
  // Each line feed gains a CR even where one already stands before it, so \r\n ends up as \r\r\n,
  // while the final CR without a line feed stays single.
  std::fputs("a\r\nb\nc\r", f);
  std::fclose(f);
  EXPECT_EQ(zdtest::ReadFile("T.TXT"), "a\r\r\nb\r\nc\r");
}

TEST(DosFile, TextModeReadingDropsCrAndStopsAtCtrlZ) {
  zdtest::ScratchDir dir;
  // The literal is split because \x1a would otherwise take the "af" of "after" as more hex digits.
  zdtest::WriteFile("T.TXT", std::string("one\r\r\ntwo\rx\n\x1a" "after"));
  std::FILE* f = dosfopen("T.TXT", "rt");
  ASSERT_NE(f, nullptr);
  std::string got;
  for (int c; (c = std::fgetc(f)) != EOF;) got += static_cast<char>(c);
  std::fclose(f);
  EXPECT_EQ(got, "one\ntwox\n");
}

TEST(DosFile, BinaryModePassesBytesUnchanged) {
  zdtest::ScratchDir dir;
  std::FILE* f = dosfopen("T.BIN", "wb");
  // Ctrl-Z and the lone CR are plain data here, neither an end of file nor dropped.
  std::fputs("a\nb\x1a\r", f);
  std::fclose(f);
  EXPECT_EQ(zdtest::ReadFile("T.BIN"), "a\nb\x1a\r");
  EXPECT_EQ(dosfopen("MISSING.TXT", "rt"), nullptr);
}

// Sequences are passed without their leading ESC, and an unknown one such as [99~ gives 0.
TEST(Keys, TerminalSequencesBecomeScanCodes) {
  struct Case {
    const char* seq;
    int scan;
  } cases[] = {{"[A", doskey::Up}, {"OP", doskey::F1}, {"[21~", doskey::F10},
               {"[6~", doskey::PgDn}, {"[H", doskey::Home}, {"[99~", 0}};
  for (const Case& c : cases) EXPECT_EQ(dosplat::DecodeKeySequence(c.seq), c.scan) << c.seq;
}

}  // namespace
