// The call script's pieces without a BBS: the script's lines, the plain text of the log, the
// password kept out of it, and the command line of call mode.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "callrecorder.h"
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
  // The count is asserted, not merely expected, because the lines below index into the vector and
  // would read past its end if a command were missing.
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

// Each case is put between quotes in a send line and compared with the bytes that would go out. A
// caret escape takes either case of the letter, a # inside quotes is text and not a comment, and
// UTF-8 in the script becomes one PC byte per character. The expected string with a zero byte
// needs its length given, or it would end at the a.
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
  // The script has no newline at its end, so the last line must be taken without one. After ^M and
  // b, the run reads as ^^ for a caret, ^" for a quote, and then the closing quote.
  // DescribeCommand has to write the same escapes back.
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
    // rfind with position 0 can only match at the very start, so this is a prefix test. The table
    // may therefore hold just the beginning of a longer message, as the later timeout rows do.
    EXPECT_EQ(error.rfind(k.error, 0), 0u) << k.script << " -> " << error;
  }
  std::vector<CallCommand> c;
  std::string error;
  // A file that cannot be opened is reported with its path and the system's reason, and without a
  // line number, since no line was read.
  EXPECT_FALSE(LoadCallScript("/nonexistent/call.zdc", &c, &error));
  EXPECT_EQ(error, "cannot read the call script /nonexistent/call.zdc (No such file or directory)");
}

// Passed to the parser in place of the real environment, so the results do not depend on who runs
// the tests. A null return means the variable is not set. The strings are literals, so the
// returned pointers stay valid.
const char* FakeEnvironment(const std::string& name) {
  if (name == "BBS_USER") return "Bob";
  if (name == "ZD_NAME") return "Z\u00e9phran";  // é: 0x82 in the PC's character set
  if (name == "EURO") return "\u20ac";
  return nullptr;
}

// Variables are filled in while the script is parsed, so the commands already hold the final
// bytes: "${BBS_USER}^M" is stored as Bob and a Return. In a text $$ stands for one dollar sign,
// and a $ that no brace follows stays as it is.
TEST(CallScript, TheNewCommands) {
  std::vector<CallCommand> c;
  std::string error;
  ASSERT_TRUE(ParseCallScript("abort \"NO CARRIER\"           # ends the call at once\n"
                              "abort \"BUSY\"\n"
                              "label start\n"
                              "expect \"Login:\" or \"Name:\" else nudge\n"
                              "send \"${BBS_USER}^M\"\n"
                              "sleep 0.5\n"
                              "log \"logged in as ${BBS_USER}, $$5 or $ alone\"\n"
                              "abort clear\n"
                              "goto done\n"
                              "label nudge\n"
                              "send \"^M\" \n"
                              "sleep 2\n"
                              "goto start\n"
                              "label done   # the end\n"
                              "send \"${ZD_NAME}\"\n",
                              &c, &error, FakeEnvironment))
      << error;
  ASSERT_EQ(c.size(), 15u);
  EXPECT_EQ(c[0].kind, Kind::Abort);
  EXPECT_EQ(c[0].text, "NO CARRIER");
  EXPECT_EQ(c[2].kind, Kind::Label);
  EXPECT_EQ(c[2].text, "start");
  EXPECT_EQ(c[3].kind, Kind::Expect);
  EXPECT_EQ(c[3].texts, (std::vector<std::string>{"Login:", "Name:"}));
  EXPECT_EQ(c[3].label, "nudge");
  // A target is the index in the command vector of the label command itself, not a line number.
  // The label nudge comes after this expect, so the jump can only be resolved once later lines
  // have been read. Here nudge is the tenth command, index 9.
  EXPECT_EQ(c[3].target, 9);
  EXPECT_EQ(DescribeCommand(c[3]), "expect \"Login:\" or \"Name:\" else nudge");
  EXPECT_EQ(c[4].text, "Bob\r");
  EXPECT_EQ(c[5].kind, Kind::Sleep);
  EXPECT_EQ(c[5].milliseconds, 500);
  EXPECT_EQ(DescribeCommand(c[5]), "sleep 0.5");
  EXPECT_EQ(c[6].kind, Kind::Log);
  EXPECT_EQ(c[6].text, "logged in as Bob, $5 or $ alone");
  EXPECT_EQ(c[7].kind, Kind::AbortClear);
  EXPECT_EQ(c[8].kind, Kind::Goto);
  EXPECT_EQ(c[8].target, 13);
  EXPECT_EQ(c[11].milliseconds, 2000);
  EXPECT_EQ(c[12].target, 2);
  // A variable's value is converted to the PC's character set just like text written in the
  // script: the two UTF-8 bytes of é become the single byte 0x82.
  EXPECT_EQ(c[14].text, "Z\x82phran");
  // A single expect is as before.
  ASSERT_TRUE(ParseCallScript("expect \"Login:\"", &c, &error)) << error;
  // The vector still held the fifteen commands of the script above, so finding Login: at index 0
  // shows that a parse does not append to what is there. Without an else the target is -1, which
  // is no valid index.
  EXPECT_EQ(c[0].texts, std::vector<std::string>{"Login:"});
  EXPECT_EQ(c[0].target, -1);
}

// Every wrong line of a script is named, each with its line number, before anything is dialled.
TEST(CallScript, EveryWrongLineOfTheNewCommandsIsNamed) {
  // The errors here carry no line number, since it follows from a case's place in the table and is
  // added when the messages are compared.
  struct Case {
    std::string line, error;
  } cases[] = {
      {"expect \"A\" or", "the text goes in double quotes"},
      {"expect \"A\" or \"\"", "expect needs a text"},
      {"expect \"A\" \"B\"", "more after the text"},
      {"expect \"A\" else", "else takes a label's name"},
      {"expect \"A\" else nowhere", "no label nowhere in the script"},
      {"expect \"A\" else x y", "more after the text"},
      {"label", "label takes a name"},
      {"label a b", "more after the name"},
      {"label x", "label x is there already, on line 1"},
      {"goto", "goto takes a name"},
      {"goto elsewhere", "no label elsewhere in the script"},
      {"abort", "the text goes in double quotes"},
      {"abort \"\"", "abort needs a text (or clear)"},
      {"abort clear now", "more after the text"},
      {"sleep", "sleep takes seconds, 0.1 to 3600"},
      {"sleep 0.05", "sleep takes seconds, 0.1 to 3600"},
      {"sleep 3601", "sleep takes seconds, 0.1 to 3600"},
      {"sleep 1.", "sleep takes seconds, 0.1 to 3600"},
      {"sleep -1", "sleep takes seconds, 0.1 to 3600"},
      {"sleep 1 2", "more after the seconds"},
      {"log", "the text goes in double quotes"},
      {"log \"\"", "log needs a text"},
      {"send \"${NOT_SET_ANYWHERE}\"", "the environment variable NOT_SET_ANYWHERE is not set"},
      {"send \"${EURO}\"", "the environment variable EURO holds a character the PC's character set does not have"},
      {"send \"${}\"", "${ takes a variable's name and }"},
      {"send \"${BBS USER}\"", "${ takes a variable's name and }"},
      {"send \"${BBS_USER\"", "${ takes a variable's name and }"},
      {"wait 5", "unknown command wait"},
  };
  // One script of all of them after a good first line: each is named with its own line.
  std::string script = "label x\n";
  for (const Case& k : cases) script += k.line + "\n";
  std::vector<CallCommand> c;
  std::string error;
  // Parsing must go on after a wrong line and collect one message for each, in the order of the
  // lines. That includes missing labels, which can only be known once the whole script has been
  // read but still have to appear in their own line's place.
  EXPECT_FALSE(ParseCallScript(script, &c, &error, FakeEnvironment));
  std::vector<std::string> lines;
  std::istringstream in(error);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // Each case must produce exactly one message. One more or one less would shift all that follow,
  // and the loop below indexes the messages by case.
  ASSERT_EQ(lines.size(), std::size(cases)) << error;
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    std::string want = "line " + std::to_string(k + 2) + ": " + cases[k].error;
    EXPECT_EQ(lines[k].rfind(want, 0), 0u) << want << "\n" << error;
  }

  zdtest::ScratchDir dir;
  zdtest::WriteFile("bad.zdc", "expect \"A\"\nsned \"B\"\ngoto nowhere\n");
  // When a script is loaded from a file, its name goes before every message, not just the first.
  // The comparison is exact, so nothing of the long error text from the parse above may be left in
  // the string.
  EXPECT_FALSE(LoadCallScript("bad.zdc", &c, &error));
  EXPECT_EQ(error,
            "bad.zdc: line 2: unknown command sned (timeout, expect, send, password, phase, label, goto, abort, sleep "
            "or log)\nbad.zdc: line 3: no label nowhere in the script");
}

// QuoteText has to be the inverse of what the parser does with a quoted text, since recorded
// scripts are read back later. The dollar sign is doubled so that it cannot begin a variable,
// control bytes become caret forms, and bytes above ASCII are written as UTF-8 characters.
TEST(CallScript, QuotedTextsReadBackAsTheyWereWritten) {
  // The length is given by hand and must be changed along with the literal: a smaller number cuts
  // bytes off, a larger one reads past its end.
  const std::string bytes = std::string("a^b\"c$d{e}\r\x1b\x7f\x82\xcd", 15);
  std::vector<CallCommand> c;
  std::string error;
  ASSERT_TRUE(ParseCallScript("send " + QuoteText(bytes), &c, &error)) << QuoteText(bytes) << error;
  EXPECT_EQ(c[0].text, bytes);
  EXPECT_EQ(QuoteText(bytes), "\"a^^b^\"c$$d{e}^M^[^?\u00e9\u2550\"");
}

// The prompt is taken from the last line that is not blank, without its trailing spaces, and holds
// at most 30 characters. If the cut falls inside a word, the rest of that word goes too: in the
// menu line the last 30 characters begin with "ran Dominion", so the prompt starts at Dominion. A
// single word longer than that has no space to cut at and keeps its last 30 letters.
TEST(CallRecorder, ThePromptIsTheEndOfTheLastLineInWholeWords) {
  struct Case {
    std::string shown, prompt;
  } cases[] = {
      {"Welcome\r\n\r\nEnter your name: ", "Enter your name:"},
      {"Command: \r\n\r\n  \r\n", "Command:"},
      {"Main menu:  D) Zephran Dominion door   G) Goodbye", "Dominion door   G) Goodbye"},
      {"Please enter the name you are known by here: ", "name you are known by here:"},
      {"Abcdefghijklmnopqrstuvwxyzabcdefghijklmnop", "mnopqrstuvwxyzabcdefghijklmnop"},
      {"\r\n\a", ""},
      {"", ""},
  };
  for (const Case& k : cases) EXPECT_EQ(CallRecorder::Prompt(k.shown), k.prompt) << k.shown;
}

// A call as the gateway sees it: the BBS's text and the player's keys, the password echoed as
// stars or not at all, keys typed ahead of their echo, a phase from the command key.
TEST(CallRecorder, ACallMadeByHandBecomesItsScript) {
  zdtest::ScratchDir dir;
  const std::string secret = "s3cr3t!";
  {
    // The recorder lives in its own block because its end is part of the test: the last line typed
    // is still waiting for an echo and is only written when the recorder is destroyed. The file is
    // read after that.
    CallRecorder r;
    std::string error;
    ASSERT_TRUE(r.Open("call.zdc", "bbs.example.org:23", &error)) << error;
    struct stat st{};
    ASSERT_EQ(stat("call.zdc", &st), 0);
    // Only the owner may read or write the file, as it tells how somebody logs in.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    r.Bbs("\x1b[2J\x1b[1;36m\xc9\xcd\xbb\x1b[0m\r\nEnter your name: ");
    r.Keys("B");
    r.Bbs("B");
    r.Keys("o");
    r.Bbs("o");
    r.Keys("b\r");  // the echo comes after the Return
    r.Bbs("b\r\nPassword: ");
    // The stars that come back do not match the keys, so this line is taken for a secret and
    // written as the password command. Whether a line was echoed can only be judged from what the
    // BBS sends after the Return, as with the late echo of Bob above.
    r.Keys(secret + "\r");
    r.Bbs("*******\r\n\r\nWelcome aboard, Bob.\r\nCommand: ");
    // A Return alone has no text to hide, so it is recorded as a send although no typed character
    // comes back.
    r.Keys("\r");
    r.Bbs("\r\nCommand: ");
    // The backspace is kept as a key and not applied to the text, so the script sends x^Hd^M, just
    // what the player typed.
    r.Keys("x\b");  // a key taken back
    r.Bbs("x\b \b");
    r.Keys("d\r");
    r.Bbs("d\r\n\x1b[2JHit ENTER to begin.");
    r.Phase("input");
    // The driver answers this prompt, not the player, so it must leave no expect in the script.
    // The next expect is for the Command: prompt that comes after the phase.
    r.Bbs("MAIN COMMAND -> ");
    r.DriverTyped();
    r.Bbs("Returning you back to the BBS.\r\nCommand: ");
    r.Keys("pin ");  // a second question the BBS does not echo
    r.Keys("42\r");
    r.Bbs("\r\nSay \"hello\" for $5: ");
    // No echo follows before the recorder goes away, so even this ordinary text becomes a password
    // command. What cannot be shown to have been echoed is treated as secret.
    r.Keys("hi$^\r");
    // the call drops before the echo: what was typed is written at the end
  }
  const std::string script = zdtest::ReadFile("call.zdc");
  EXPECT_EQ(script,
            "# The call script of a call to bbs.example.org:23, recorded by zdhproxy --record.\n"
            "timeout 60\n"
            "expect \"Enter your name:\"\n"
            "send \"Bob^M\"\n"
            "expect \"Password:\"\n"
            "password\n"
            "expect \"Command:\"\n"
            "send \"^M\"\n"
            "expect \"Command:\"\n"
            "send \"x^Hd^M\"\n"
            "expect \"Hit ENTER to begin.\"\n"
            "phase input\n"
            "expect \"Command:\"\n"
            "password\n"
            "expect \"Say ^\"hello^\" for $$5:\"\n"
            "password\n");
  EXPECT_EQ(script.find(secret), std::string::npos);
  EXPECT_EQ(script.find("42"), std::string::npos);
  std::vector<CallCommand> c;
  std::string error;
  // Quoting and escapes written by the recorder have to be accepted by the parser, or the recorded
  // call could not be replayed.
  EXPECT_TRUE(ParseCallScript(script, &c, &error)) << error;

  // A script is never written over.
  CallRecorder again;
  std::string error2;
  EXPECT_FALSE(again.Open("call.zdc", "bbs", &error2));
  EXPECT_EQ(error2, "call.zdc is there already: remove it, or record to a new file");
  EXPECT_EQ(zdtest::ReadFile("call.zdc"), script);
}

// The first flag says that the input is in PC characters, the second that the output is to be
// UTF-8. Only with both set are bytes converted. Escape sequences vanish whole, including a title
// up to its bell and a device string up to its terminator. A lone carriage return becomes a
// newline, and a backspace is dropped without erasing, so "**", backspace, space, backspace leaves
// "** ".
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
  // Fed a byte at a time, each escape sequence and each carriage return with its newline is spread
  // over several calls. The converter must remember where it stands between them, or pieces of
  // sequences and doubled newlines would show up.
  for (char c : in) pieces += split.Feed(std::string(1, c));
  EXPECT_EQ(pieces, whole.Feed(in));
}

TEST(PlainText, TheLastLineShown) {
  LastLine l;
  EXPECT_EQ(l.Text(), "");
  l.Feed("Enter your name: Bob\nPassword:  ");
  EXPECT_EQ(l.Text(), "Password:");
  // Blank lines do not replace the last line with text, so a prompt followed by empty lines can
  // still be found.
  l.Feed("\n\n   \n");
  EXPECT_EQ(l.Text(), "Password:");
}

// Each occurrence becomes eight stars whatever the secret's length, so the log does not give the
// length away. The text also holds a near miss, s3cr3, which must come through whole, and the
// secret twice in a row, which gives sixteen stars.
TEST(SecretFilter, ThePasswordNeverPassesEvenSplitAcrossPieces) {
  const std::string secret = "s3cr3t";
  const std::string text = "Password: s3cr3t\nno s3cr3 here s3cr3ts3cr3t.";
  const std::string want = "Password: ********\nno s3cr3 here ****************.";
  for (std::size_t piece = 1; piece <= text.size(); ++piece) {
    SecretFilter f;
    f.Watch(secret);
    std::string out;
    for (std::size_t at = 0; at < text.size(); at += piece) out += f.Feed(text.substr(at, piece));
    // A piece may end in what could be the start of the secret, and the filter holds that back
    // until the next piece decides. Flush hands over what is still held at the end.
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
    // The note arrives while "hun" is held back as a possible start of the password. It must not
    // push those letters out: the note gets a line of its own, and the stars follow it once "ter2"
    // completes the word.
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
    // Opening the same file again adds to its end, so the log of an earlier call is kept.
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
  // With its newline each line is 100 bytes, so this makes about 5 MB per stream, enough to pass
  // the limit by a wide margin.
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
    // The end of the phase brings out its line about the left-out text, so that it stands before
    // the closing note of the call, as checked below.
    log.PhaseEnded();
    log.Note("The call script ran to its end.");
  }
  const std::string text = zdtest::ReadFile("call.log");
  EXPECT_LE(text.size(), 2 * CallLog::kTextLimit + 3 * LogBudget::kTailSize + 1024);
  // Each stream's kept part may stop up to 99 bytes short of the limit, because it ends at a whole
  // line. The last lines and the notes more than make up for that.
  EXPECT_GE(text.size(), 2 * CallLog::kTextLimit);
  // Whole lines are kept, so the division rounds the limit down to a multiple of 100. The 21 is
  // the BBS's last line as logged: 20 characters and a newline, the carriage return being gone.
  // The phase's last line is two characters longer, hence the + 2 below.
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
  // The kept text ends with a newline at offset N - 1, where N is the limit rounded down to whole
  // lines, so the last x before the note is at N - 2.
  EXPECT_EQ(text.find("x\n[zdhproxy] Running"), CallLog::kTextLimit / 100 * 100 - 2) << "cut at a line's end";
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
    // A plain function pointer is enough, as the lambdas below capture nothing.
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
         // Each byte of the password sits between two colour sequences, and these are themselves
         // broken across pieces. The bytes only become neighbours once the sequences are removed,
         // so looking for the password in the raw input would miss it.
         for (char c : s) {
           v.push_back("\x1b[1;3");
           v.push_back("3m" + std::string(1, c) + "\x1b");
           v.push_back("[0m\x1b]0;title\x07");
         }
         return v;
       }},
  };
  for (const char* locale : {"C", "C.UTF-8"}) {
    // The variable is set before each log is made, so that every secret and echo is tried with the
    // log in plain bytes and in UTF-8.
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
          // The phase's screen is not converted from PC characters, so here the password arrives
          // in its own bytes. One call to Watch must cover this form and the converted one.
          log.Phase(secret.secret + "\r\n");
        }
        const std::string text = zdtest::ReadFile("call.log");
        EXPECT_EQ(text.find(secret.secret), std::string::npos) << text;
        EXPECT_EQ(text.find(AsPcText(secret.secret)), std::string::npos) << text;
        // The exact text also shows that no stray byte of a partly matched password is left beside
        // the stars.
        EXPECT_EQ(text, "Password: ********\nWelcome\n********\n");
      }
    }
  }
  unsetenv("LC_ALL");
}

// All three forms begin with ab, so after those letters the filter has to wait: starring the short
// form at once would let the byte 0x84 or the UTF-8 pair through behind the stars. A following
// space settles it for the short form.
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
    // The text ends in ab, which could still grow into a longer form. Only Flush can decide that
    // nothing more comes, and it must star the word and not release it as it is.
    out += f.Flush();
    EXPECT_EQ(out, "1 ******** 2 ******** 3 ******** 4 ********") << piece;
  }
}

// The log needs a call script, and a call, a recording and listening exclude one another as tried
// here. Redial takes a number of tries and, after a comma, a wait in seconds: 0 and 100 tries are
// refused, and so are 3601 seconds or a comma with nothing behind it.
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
      {{"--call", "in.zdc", "--redial", "3", "bbs"}, true, "in.zdc", ""},
      {{"--call", "in.zdc", "--redial", "2,5", "bbs"}, true, "in.zdc", ""},
      {{"--call", "in.zdc", "--redial", "0", "bbs"}, false, "", ""},
      {{"--call", "in.zdc", "--redial", "100", "bbs"}, false, "", ""},
      {{"--call", "in.zdc", "--redial", "2,", "bbs"}, false, "", ""},
      {{"--call", "in.zdc", "--redial", "2,3601", "bbs"}, false, "", ""},
      {{"--call", "in.zdc", "--redial", "x", "bbs"}, false, "", ""},
      {{"--redial", "2", "bbs"}, false, "", ""},
      {{"--record", "in.zdc", "bbs"}, true, "", ""},
      {{"--record", "in.zdc", "--call", "x.zdc", "bbs"}, false, "", ""},
      {{"--record", "in.zdc", "--listen", "0", "bbs"}, false, "", ""},
      {{"--record", "", "bbs"}, false, "", ""},
  };
  for (const auto& c : cases) {
    Options o;
    std::string error;
    EXPECT_EQ(ParseOptions(c.args, o, &error), c.ok) << c.args[0] << " " << error;
    // After a refusal the fields are not looked at, so the empty strings in those rows say nothing
    // about what the options hold.
    if (!c.ok) continue;
    EXPECT_EQ(o.callScript, c.script);
    EXPECT_EQ(o.logPath, c.log);
  }
  Options o;
  std::string error;
  ASSERT_TRUE(ParseOptions({"--call", "in.zdc", "--redial", "2,5", "bbs"}, o, &error)) << error;
  EXPECT_EQ(o.redialTries, 2);
  EXPECT_EQ(o.redialSeconds, 5);
  Options d;
  ASSERT_TRUE(ParseOptions({"--call", "in.zdc", "--redial", "4", "bbs"}, d, &error)) << error;
  // With no second number the wait between tries is 60 seconds. A fresh Options is used, so the 5
  // from the parse above cannot carry over.
  EXPECT_EQ(d.redialSeconds, 60);
  Options r;
  ASSERT_TRUE(ParseOptions({"--record", "in.zdc", "bbs"}, r, &error)) << error;
  EXPECT_EQ(r.recordPath, "in.zdc");
}

}  // namespace
