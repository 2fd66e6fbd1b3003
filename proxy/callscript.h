// The call script of `zdhproxy --call`: one command a line, "#" starts a comment.
//   timeout SECONDS      how long each later expect waits (30 until changed)
//   expect "TEXT"        wait for the text from the BBS
//   send "TEXT"          send the text
//   password             send the call's password, then Return
//   phase input|output   run that phase of zdhinout over the line
// In the quoted texts ^ and a letter (or one of @ [ \ ] _) is that control key (^M Return,
// ^[ ESC), ^^ a caret and ^" a double quote; other characters are taken in the PC's
// character set, as the BBS sends and reads them.
#pragma once

#include <string>
#include <vector>

namespace zdproxy {

struct CallCommand {
  enum class Kind { Timeout, Expect, Send, Password, Phase };
  Kind kind;
  int line;           // in the script, from 1
  std::string text;   // expect's and send's bytes, phase's "input" or "output"
  int seconds = 0;    // timeout's
};

constexpr int kDefaultExpectSeconds = 30;
constexpr int kMaxExpectSeconds = 86400;

// Reads a script's text. False with "line N: why" in *error at the first wrong line.
bool ParseCallScript(const std::string& script, std::vector<CallCommand>* commands, std::string* error);

// Reads the script file; false with the reason in *error.
bool LoadCallScript(const std::string& path, std::vector<CallCommand>* commands, std::string* error);

// The script's line as the messages quote it (without its comment).
std::string DescribeCommand(const CallCommand& c);

}  // namespace zdproxy
