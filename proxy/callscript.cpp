/*
 * Turns a call script into the list of commands that call mode steps through, and turns a command
 * back into text for messages. The loader reads the file within a size limit and hands it to the
 * parser, which goes line by line and stops at the first wrong one. Within a line, one index moves
 * from word to word, and quoted text is converted from UTF-8 and caret notation to the PC's
 * single-byte characters. Each error gets its line number where it is found, and the loader puts
 * the path before it.
 */
#include "callscript.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "codepage.h"

namespace zdproxy {

namespace {

constexpr std::size_t kMaxScriptBytes = 1 << 20;

// Always returns false, so a parser can set the message and give up in one return statement.
bool Fail(int line, const std::string& why, std::string* error) {
  *error = "line " + std::to_string(line) + ": " + why;
  return false;
}

// One UTF-8 character from s[i]; false when the bytes are no UTF-8.
bool NextCodePoint(const std::string& s, std::size_t& i, char32_t& u) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (more < 0) return false;
  // The mask keeps the lead byte's payload bits. For C3 A9, more is 1 and the mask 0x1F, which
  // leaves 3; the loop then makes (3 << 6) | 0x29 = 0xE9.
  u = more == 0 ? c : c & (0x3F >> more);
  for (int k = 1; k <= more; ++k) {
    if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    u = (u << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  }
  // The index moves only on success, past the whole character.
  i += static_cast<std::size_t>(more) + 1;
  return true;
}

// The quoted text at rest[0]; *end is where the rest of the line starts after it.
bool QuotedText(const std::string& rest, int line, std::string* bytes, std::size_t* end, std::string* error) {
  if (rest.empty() || rest[0] != '"') return Fail(line, "the text goes in double quotes", error);
  bytes->clear();
  std::size_t i = 1;
  while (i < rest.size()) {
    char c = rest[i];
    if (c == '"') {
      *end = i + 1;
      return true;
    }
    if (c == '^') {
      // A caret as the last character has nothing to combine with, so the line is reported as
      // missing its closing quote.
      if (i + 1 >= rest.size()) break;
      // Upper-casing makes ^m and ^M the same key: 'M' is 0x4D, and 0x4D & 0x1F is 0x0D, Return. A
      // quote after a caret is consumed here and so does not end the text.
      unsigned char k = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(rest[i + 1])));
      if (k == '^' || k == '"') {
        *bytes += static_cast<char>(k);
      } else if (k >= '@' && k <= '_') {
        *bytes += static_cast<char>(k & 0x1F);
      } else {
        return Fail(line, std::string("^") + rest[i + 1] + " is no key: ^ takes a letter, one of @[\\]_, ^ or \"",
                    error);
      }
      i += 2;
      continue;
    }
    if (static_cast<unsigned char>(c) < 0x20)
      return Fail(line, "a control character in the text: write it as ^ and a letter", error);
    char32_t u;
    if (!NextCodePoint(rest, i, u)) return Fail(line, "the text is not UTF-8", error);
    int pc = dosplat::Cp437FromUnicode(u);
    if (pc < 0) return Fail(line, "a character the PC's character set does not have", error);
    *bytes += static_cast<char>(pc);
  }
  return Fail(line, "the text's closing \" is missing", error);
}

// Blanks, then a comment or nothing.
bool OnlyCommentLeft(const std::string& rest) {
  std::size_t i = rest.find_first_not_of(" \t");
  return i == std::string::npos || rest[i] == '#';
}

// Takes the next word and leaves i just behind it, or at the end of s if only blanks remain. A #
// or a double quote also ends a word, so send"x" needs no blank, and the result is empty when one
// of them comes first.
std::string Word(const std::string& s, std::size_t& i) {
  i = s.find_first_not_of(" \t", i);
  if (i == std::string::npos) {
    i = s.size();
    return "";
  }
  std::size_t e = s.find_first_of(" \t#\"", i);
  if (e == std::string::npos) e = s.size();
  std::string w = s.substr(i, e - i);
  i = e;
  return w;
}

bool ParseLine(const std::string& text, int line, std::vector<CallCommand>* out, std::string* error) {
  std::size_t i = 0;
  std::string verb = Word(text, i);
  if (verb.empty()) {
    if (i < text.size() && text[i] == '"') return Fail(line, "a text without a command", error);
    return true;  // blank or a comment
  }
  // The kind here is a placeholder that each branch replaces. The command is appended only after
  // the whole line has passed its checks.
  CallCommand c{CallCommand::Kind::Send, line, "", 0};
  if (verb == "expect" || verb == "send") {
    c.kind = verb == "expect" ? CallCommand::Kind::Expect : CallCommand::Kind::Send;
    std::size_t at = text.find_first_not_of(" \t", i);
    std::string rest = at == std::string::npos ? "" : text.substr(at);
    std::size_t end = 0;
    if (!QuotedText(rest, line, &c.text, &end, error)) return false;
    if (c.text.empty() && c.kind == CallCommand::Kind::Expect) return Fail(line, "expect needs a text", error);
    if (!OnlyCommentLeft(rest.substr(end))) return Fail(line, "more after the text", error);
  } else if (verb == "timeout") {
    std::string n = Word(text, i);
    // Five digits are enough for the largest allowed value, 86400, and keep stol from overflowing;
    // 100000 is already refused by its length.
    bool digits = !n.empty() && n.size() <= 5;
    for (char d : n) digits &= std::isdigit(static_cast<unsigned char>(d)) != 0;
    long s = digits ? std::stol(n) : 0;
    if (!digits || s < 1 || s > kMaxExpectSeconds)
      return Fail(line, "timeout takes seconds, 1 to " + std::to_string(kMaxExpectSeconds), error);
    c.kind = CallCommand::Kind::Timeout;
    c.seconds = static_cast<int>(s);
    if (!OnlyCommentLeft(text.substr(i))) return Fail(line, "more after the seconds", error);
  } else if (verb == "password") {
    c.kind = CallCommand::Kind::Password;
    if (!OnlyCommentLeft(text.substr(i))) return Fail(line, "password takes nothing after it", error);
  } else if (verb == "phase") {
    c.kind = CallCommand::Kind::Phase;
    c.text = Word(text, i);
    if (c.text != "input" && c.text != "output") return Fail(line, "phase takes input or output", error);
    if (!OnlyCommentLeft(text.substr(i))) return Fail(line, "more after the phase", error);
  } else {
    return Fail(line, "unknown command " + verb + " (timeout, expect, send, password or phase)", error);
  }
  out->push_back(c);
  return true;
}

}  // namespace

// Blank and comment lines are counted too, so the numbers in messages match the file. On failure,
// the commands of the lines before the wrong one stay in the list.
bool ParseCallScript(const std::string& script, std::vector<CallCommand>* commands, std::string* error) {
  commands->clear();
  std::istringstream in(script);
  int line = 0;
  for (std::string text; std::getline(in, text);) {
    ++line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (!ParseLine(text, line, commands, error)) return false;
  }
  return true;
}

bool LoadCallScript(const std::string& path, std::vector<CallCommand>* commands, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    *error = "cannot read the call script " + path;
    return false;
  }
  std::string text;
  char buf[4096];
  // The last block is usually short: read then reports failure, but gcount still gives the bytes
  // it got. The next read yields 0 and ends the loop.
  while (f.read(buf, sizeof buf) || f.gcount() > 0) {
    text.append(buf, static_cast<std::size_t>(f.gcount()));
    if (text.size() > kMaxScriptBytes) {
      *error = "the call script " + path + " is too long to be one";
      return false;
    }
  }
  if (!ParseCallScript(text, commands, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

// Reverses the quoting of the script: byte 0x0D becomes 0x0D | 0x40 = 'M' and is shown as ^M,
// while bytes from 0x80 up go back to UTF-8. A message thus shows control keys in a readable form.
std::string DescribeCommand(const CallCommand& c) {
  auto shown = [](const std::string& bytes) {
    std::string s;
    for (char ch : bytes) {
      unsigned char b = static_cast<unsigned char>(ch);
      if (b == '^') s += "^^";
      else if (b == '"') s += "^\"";
      else if (b < 0x20) s += std::string("^") + static_cast<char>(b | 0x40);
      else if (b >= 0x80) s += dosplat::Cp437ToUtf8(b);
      else s += ch;
    }
    return "\"" + s + "\"";
  };
  switch (c.kind) {
    case CallCommand::Kind::Timeout: return "timeout " + std::to_string(c.seconds);
    case CallCommand::Kind::Expect: return "expect " + shown(c.text);
    case CallCommand::Kind::Send: return "send " + shown(c.text);
    case CallCommand::Kind::Password: return "password";
    case CallCommand::Kind::Phase: return "phase " + c.text;
  }
  return "";
}

}  // namespace zdproxy
