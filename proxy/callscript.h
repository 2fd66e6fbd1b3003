// The call script of `zdhproxy --call`: one command a line, "#" starts a comment.
//   timeout SECONDS      how long each later expect waits (30 until changed)
//   expect "TEXT" [or "TEXT"...] [else LABEL]
//                        wait for any of the texts; on timeout go on at LABEL, or end the call
//   send "TEXT"          send the text
//   password             send the call's password, then Return
//   phase input|output   run that phase of zdhinout over the line
//   label NAME           a place to go to; goto NAME goes there
//   abort "TEXT"         from here on the text from the BBS ends the call; abort clear drops them
//   sleep SECONDS        wait, 0.1 to 3600 seconds
//   log "TEXT"           a line of the script's own in the call's log
// In the quoted texts ^ and a letter (or one of @ [ \ ] _ ?) is that control key (^M Return,
// ^[ ESC, ^? DEL), ^^ a caret and ^" a double quote, ${NAME} the environment variable NAME and $$ a
// dollar; other characters are taken in the PC's character set, as the BBS sends and reads them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zdproxy {

struct CallCommand {
  enum class Kind { Timeout, Expect, Send, Password, Phase, Label, Goto, Abort, AbortClear, Sleep, Log };
  Kind kind;
  int line;           // in the script, from 1
  std::string text;   // expect's first text, send's, abort's and log's bytes; phase's "input" or
                      // "output"; label's and goto's name
  int seconds = 0;    // timeout's
  std::vector<std::string> texts;  // expect's texts, any one of which will do
  std::string label;  // expect's else LABEL (empty: none)
  int target = -1;    // goto's and expect-else's: the index of the label's command
  int milliseconds = 0;  // sleep's
};

constexpr int kDefaultExpectSeconds = 30;
constexpr int kMaxExpectSeconds = 86400;
constexpr int kMaxJumps = 100;  // gotos and elses taken in one call

// An environment variable's value, or null when it is not set.
using Environment = std::function<const char*(const std::string& name)>;

// Reads a script's text. False with one "line N: why" line in *error for each wrong line.
// ${NAME} is looked up in `env` (the process's environment when empty).
bool ParseCallScript(const std::string& script, std::vector<CallCommand>* commands, std::string* error,
                     const Environment& env = {});

// Reads the script file; false with the reason in *error (one line for each wrong line of it).
bool LoadCallScript(const std::string& path, std::vector<CallCommand>* commands, std::string* error);

// The script's line as the messages quote it (without its comment).
std::string DescribeCommand(const CallCommand& c);

// The bytes as a quoted text of a script: control keys as ^X, ^^, ^", $$, PC characters as UTF-8.
std::string QuoteText(const std::string& bytes);

}  // namespace zdproxy
