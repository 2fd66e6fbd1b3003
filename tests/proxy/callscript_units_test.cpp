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

// The secret in each form the log can hold it: its own bytes, and those bytes as the PC
// characters the BBS's text is shown as (UTF-8 under a UTF-8 locale).
std::string AsPcText(const std::string& bytes) {
  PlainText plain(true, true);
  return plain.Feed(bytes);
}

TEST(CallLog, ANonAsciiPasswordEchoedByTheBbsNeverReachesTheLogInAnyForm) {
  const struct {
    const char* what;
    std::string secret;
  } secrets[] = {
      {"UTF-8", "p\xc3\xa4ssw\xc3\xb6rd-9"},        // pässwörd-9 as a UTF-8 terminal types it
      {"Latin-1", "p\xe4ssw\xf6rd-9"},               // the same in a Latin-1 terminal
      {"PC characters", "\x84\x94\xe1-\xb0\xdb"},   // the BBS's own character set
      {"ASCII", "Tr0ub4dor&3"},
  };
  // The echo as a BBS may send it: at once, a byte at a time, each byte in a colour.
  const struct {
    const char* what;
    std::vector<std::string> (*pieces)(const std::string&);
  } echoes[] = {
      {"at once", [](const std::string& s) { return std::vector<std::string>{s}; }},
      {"a byte at a time",
       [](const std::string& s) {
         std::vector<std::string> v;
         for (char c : s) v.emplace_back(1, c);
         return v;
       }},
      {"inside escape sequences",
       [](const std::string& s) {
         std::vector<std::string> v;
         for (char c : s) {
           v.push_back("\x1b[1;3");
           v.push_back("3m" + std::string(1, c) + "\x1b");
           v.push_back("[0m\x1b]0;title\x07");
         }
         return v;
       }},
  };
  for (const char* locale : {"C", "C.UTF-8"}) {
    setenv("LC_ALL", locale, 1);
    for (const auto& secret : secrets) {
      for (const auto& echo : echoes) {
        SCOPED_TRACE(std::string(locale) + ", " + secret.what + ", " + echo.what);
        zdtest::ScratchDir dir;
        {
          CallLog log;
          std::string error;
          ASSERT_TRUE(log.Open("call.log", &error)) << error;
          log.Watch(secret.secret);
          log.Bbs("Password: ");
          for (const std::string& piece : echo.pieces(secret.secret)) log.Bbs(piece);
          log.Bbs("\r\nWelcome\r\n");
          log.Phase(secret.secret + "\r\n");
        }
        const std::string text = zdtest::ReadFile("call.log");
        EXPECT_EQ(text.find(secret.secret), std::string::npos) << text;
        EXPECT_EQ(text.find(AsPcText(secret.secret)), std::string::npos) << text;
        EXPECT_EQ(text, "Password: ********\nWelcome\n********\n");
      }
    }
  }
  unsetenv("LC_ALL");
}

TEST(SecretFilter, EveryFormIsStarredTheLongestWhereTwoBeginTogether) {
  const std::string raw = "ab\x84", shown = "ab\xc3\xa4";
  const std::string text = "1 ab\x84 2 ab\xc3\xa4 3 ab 4 ab";
  for (std::size_t piece = 1; piece <= text.size(); ++piece) {
    SecretFilter f;
    f.Watch(raw);
    f.Also(shown);
    f.Also("ab");
    std::string out;
    for (std::size_t at = 0; at < text.size(); at += piece) out += f.Feed(text.substr(at, piece));
    out += f.Flush();
    EXPECT_EQ(out, "1 ******** 2 ******** 3 ******** 4 ********") << piece;
  }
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
