// The call script's pieces without a BBS: the script's lines, the plain text of the log, the
// password kept out of it, and the command line of call mode.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "calllog.h"
#include "callscript.h"
#include "options.h"
#include "plaintext.h"
#include "scratch.h"
#include "secretfilter.h"

namespace {

using namespace zdproxy;
using Kind = CallCommand::Kind;

TEST(CallScript, TheExampleScript) {
  std::vector<CallCommand> c;
  std::string error;
  ASSERT_TRUE(ParseCallScript("timeout 60                  # seconds each expect waits from now on (default 30)\n"
                              "expect \"Login:\"             # wait for the text (or fail: the line is named)\n"
                              "send \"player^M\"             # send; ^M is Return, ^[ is ESC, ^^ a caret\n"
                              "expect \"Password:\"\n"
                              "password                    # send the password (as in 1.), then Return\n"
                              "\n"
                              "   # a comment alone\n"
                              "send \"D^M\"\r\n"
                              "phase input\n"
                              "phase output # and the other\n",
                              &c, &error))
      << error;
  ASSERT_EQ(c.size(), 8u);
  EXPECT_EQ(c[0].kind, Kind::Timeout);
  EXPECT_EQ(c[0].seconds, 60);
  EXPECT_EQ(c[1].kind, Kind::Expect);
  EXPECT_EQ(c[1].text, "Login:");
  EXPECT_EQ(c[1].line, 2);
  EXPECT_EQ(c[2].text, "player\r");
  EXPECT_EQ(c[4].kind, Kind::Password);
  EXPECT_EQ(c[4].line, 5);
  EXPECT_EQ(c[5].text, "D\r");
  EXPECT_EQ(c[5].line, 8);
  EXPECT_EQ(c[6].kind, Kind::Phase);
  EXPECT_EQ(c[6].text, "input");
  EXPECT_EQ(c.back().text, "output");
}

TEST(CallScript, EscapesAndThePcsCharacters) {
  struct Case {
    std::string quoted, bytes;
  } cases[] = {
      {"^M", "\r"},         {"^m", "\r"},        {"^[", "\x1b"},
      {"^^", "^"},          {"^\"", "\""},       {"a^@b", std::string("a\0b", 3)},
      {"# not a comment", "# not a comment"},    {"\u00e9t\u00e9", "\x82t\x82"},  // é in code page 437
      {"\u2550", "\xcd"},  // a box line
  };
  for (const Case& k : cases) {
    std::vector<CallCommand> c;
    std::string error;
    ASSERT_TRUE(ParseCallScript("send \"" + k.quoted + "\"\n", &c, &error)) << k.quoted << error;
    EXPECT_EQ(c[0].text, k.bytes) << k.quoted;
  }
  std::vector<CallCommand> c;
  std::string error;
  ASSERT_TRUE(ParseCallScript("send \"a^Mb^^^\"\"", &c, &error)) << error;
  EXPECT_EQ(c[0].text, "a\rb^\"");
  EXPECT_EQ(DescribeCommand(c[0]), "send \"a^Mb^^^\"\"");
}

TEST(CallScript, WrongLinesAreNamed) {
  struct Case {
    std::string script, error;
  } cases[] = {
      {"expect Login:", "line 1: the text goes in double quotes"},
      {"\nexpect \"Login:", "line 2: the text's closing \" is missing"},
      {"expect \"\"", "line 1: expect needs a text"},
      {"send \"x\" \"y\"", "line 1: more after the text"},
      {"send \"^1\"", "line 1: ^1 is no key"},
      {"send \"\u20ac\"", "line 1: a character the PC's character set does not have"},
      {"send \"\xff\"", "line 1: the text is not UTF-8"},
      {"timeout", "line 1: timeout takes seconds, 1 to 86400"},
      {"timeout 0", "line 1: timeout takes seconds"},
      {"timeout 86401", "line 1: timeout takes seconds"},
      {"timeout 5s", "line 1: timeout takes seconds"},
      {"password now", "line 1: password takes nothing after it"},
      {"phase build", "line 1: phase takes input or output"},
      {"phase", "line 1: phase takes input or output"},
      {"# ok\n\ndial 555-1234", "line 3: unknown command dial"},
      {"\"Login:\"", "line 1: a text without a command"},
  };
  for (const Case& k : cases) {
    std::vector<CallCommand> c;
    std::string error;
    EXPECT_FALSE(ParseCallScript(k.script, &c, &error)) << k.script;
    EXPECT_EQ(error.rfind(k.error, 0), 0u) << k.script << " -> " << error;
  }
  std::vector<CallCommand> c;
  std::string error;
  EXPECT_FALSE(LoadCallScript("/nonexistent/call.zdc", &c, &error));
  EXPECT_NE(error.find("/nonexistent/call.zdc"), std::string::npos) << error;
}

TEST(PlainText, TheBbsScreenAsLinesOfText) {
  struct Case {
    bool pc, utf8;
    std::string in, out;
  } cases[] = {
      {true, true, "\x1b[2J\x1b[H\x1b[1;36m\xc9\xcd\xbb\x1b[0m\r\nA\r\n", "\u2554\u2550\u2557\nA\n"},
      {true, false, "\xc9\xcd\r\n", "\xc9\xcd\n"},
      {false, true, "\u2554\r\n", "\u2554\n"},  // a phase's screen is already the terminal's
      {true, true, std::string("Password: **\b \b\a\f\0!\r\n", 21), "Password: ** !\n"},
      {true, true, "one\rtwo\n\tthree", "one\ntwo\n\tthree"},
      {true, true, "\x1b]2;title\x07text\x1b" "Pdcs\x1b\\ end", "text end"},
  };
  for (const Case& k : cases) {
    PlainText p(k.pc, k.utf8);
    EXPECT_EQ(p.Feed(k.in), k.out) << k.in;
  }
  // Pieces split anywhere give the same text.
  const std::string in = "\x1b[1;33mMAIN COMMAND\x1b[0m ->\r\n\xcd\r\n";
  PlainText whole(true, true), split(true, true);
  std::string pieces;
  for (char c : in) pieces += split.Feed(std::string(1, c));
  EXPECT_EQ(pieces, whole.Feed(in));
}

TEST(PlainText, TheLastLineShown) {
  LastLine l;
  EXPECT_EQ(l.Text(), "");
  l.Feed("Enter your name: Bob\nPassword:  ");
  EXPECT_EQ(l.Text(), "Password:");
  l.Feed("\n\n   \n");
  EXPECT_EQ(l.Text(), "Password:");
}

TEST(SecretFilter, ThePasswordNeverPassesEvenSplitAcrossPieces) {
  const std::string secret = "s3cr3t";
  const std::string text = "Password: s3cr3t\nno s3cr3 here s3cr3ts3cr3t.";
  const std::string want = "Password: ********\nno s3cr3 here ****************.";
  for (std::size_t piece = 1; piece <= text.size(); ++piece) {
    SecretFilter f;
    f.Watch(secret);
    std::string out;
    for (std::size_t at = 0; at < text.size(); at += piece) out += f.Feed(text.substr(at, piece));
    out += f.Flush();
    EXPECT_EQ(out, want) << piece;
  }
  SecretFilter none;
  EXPECT_EQ(none.Feed("anything"), "anything");
}

TEST(CallLog, PlainTextAndNotesAppendedToAPrivateFile) {
  zdtest::ScratchDir dir;
  const std::string secret = "hunter2";
  {
    CallLog log;
    std::string error;
    ASSERT_TRUE(log.Open("call.log", &error)) << error;
    log.Watch(secret);
    log.Bbs("\x1b[1mPassword: hun");
    log.Note("Running the input phase.");
    log.Bbs("ter2\r\nWelcome\r\nCommand: ");
    EXPECT_EQ(log.LastBbsLine(), "Command:");
    log.Phase("\x1b[0;1;33mPress any key to continue.\r\n");
  }
  std::string text = zdtest::ReadFile("call.log");
  EXPECT_EQ(text,
            "Password: \n[zdhproxy] Running the input phase.\n********\nWelcome\nCommand: Press any key to continue.\n");
  struct stat st{};
  ASSERT_EQ(stat("call.log", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  {
    CallLog again;
    std::string error;
    ASSERT_TRUE(again.Open("call.log", &error));
    again.Note("The next call.");
  }
  EXPECT_EQ(zdtest::ReadFile("call.log"), text + "[zdhproxy] The next call.\n");
}

// A BBS or a phase that never stops talking: the log keeps the first 4 MB of each, then one line
// says how much was left out, with the last lines, and the call's own notes go on.
TEST(CallLog, KeepsTheFirstFourMegabytesOfEachStreamAndSaysHowMuchWasLeftOut) {
  zdtest::ScratchDir dir;
  const std::string line(99, 'x');
  const std::size_t lines = (5u << 20) / 100;
  {
    CallLog log;
    std::string error;
    ASSERT_TRUE(log.Open("call.log", &error)) << error;
    for (std::size_t i = 0; i < lines; ++i) log.Bbs(line + "\n");
    log.Bbs("the BBS's last words\r\n");
    log.Note("Running the input phase.");
    for (std::size_t i = 0; i < lines; ++i) log.Phase(line + "\n");
    log.Phase("the phase's last words\r\n");
    log.PhaseEnded();
    log.Note("The call script ran to its end.");
  }
  const std::string text = zdtest::ReadFile("call.log");
  EXPECT_LE(text.size(), 2 * CallLog::kTextLimit + 3 * LogBudget::kTailSize + 1024);
  EXPECT_GE(text.size(), 2 * CallLog::kTextLimit);
  const std::size_t leftOut = lines * 100 + 21 - CallLog::kTextLimit / 100 * 100;
  const std::string bbsNote = "[zdhproxy] " + std::to_string(leftOut) +
                              " bytes of the BBS's text were left out of this log (it keeps the first 4 MB); the "
                              "last lines:\n";
  const std::string phaseNote = "[zdhproxy] " + std::to_string(leftOut + 2) +
                                " bytes of the phases' screens were left out of this log (it keeps the first 4 MB); "
                                "the last lines:\n";
  const std::size_t bbsAt = text.find(bbsNote), phaseAt = text.find(phaseNote);
  ASSERT_NE(phaseAt, std::string::npos) << text.substr(text.size() - 3000);
  ASSERT_NE(bbsAt, std::string::npos) << text.substr(text.size() - 3000);
  EXPECT_LT(phaseAt, text.find("[zdhproxy] The call script ran to its end."));
  EXPECT_NE(text.find(line + "\nthe phase's last words\n", phaseAt), std::string::npos);
  EXPECT_NE(text.find(line + "\nthe BBS's last words\n", bbsAt), std::string::npos);
  EXPECT_EQ(text.find("x\n[zdhproxy] Running"), CallLog::kTextLimit / 100 * 100 - 2) << "cut at a line's end";
}

TEST(Options, CallMode) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string script, log;
  } cases[] = {
      {{"--call", "in.zdc", "bbs"}, true, "in.zdc", ""},
      {{"--call", "in.zdc", "--log", "call.log", "bbs:2323"}, true, "in.zdc", "call.log"},
      {{"--log", "call.log", "bbs"}, false, "", ""},
      {{"--call", "in.zdc", "--listen", "0", "bbs"}, false, "", ""},
      {{"--call"}, false, "", ""},
      {{"--call", "", "bbs"}, false, "", ""},
  };
  for (const auto& c : cases) {
    Options o;
    std::string error;
    EXPECT_EQ(ParseOptions(c.args, o, &error), c.ok) << c.args[0] << " " << error;
    if (!c.ok) continue;
    EXPECT_EQ(o.callScript, c.script);
    EXPECT_EQ(o.logPath, c.log);
  }
}

}  // namespace
