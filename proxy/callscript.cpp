/*
 * Turns a script's text into a list of commands, and commands or bytes back into script text.
 * LoadCallScript reads a file and hands it to ParseCallScript, which takes it line by line, so one
 * run reports every wrong line and not just the first. Labels are looked up only after the last
 * line, so a jump may go forward. The targets are indexes into the command list, so commands must
 * not be inserted, removed or reordered after that.
 */
#include "callscript.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "codepage.h"

namespace zdproxy {

namespace {

constexpr std::size_t kMaxScriptBytes = 1 << 20;

bool Fail(int line, const std::string& why, std::string* error) {
  *error = "line " + std::to_string(line) + ": " + why;
  return false;
}

// One UTF-8 character from s[i]; false when the bytes are no UTF-8.
bool NextCodePoint(const std::string& s, std::size_t& i, char32_t& u) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (more < 0) return false;
  // The mask keeps the lead byte's own bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 more bytes. C3 A9
  // gives 3, then 3 << 6 | 0x29 = 0xE9. i moves only when the whole character has been read.
  u = more == 0 ? c : c & (0x3F >> more);
  for (int k = 1; k <= more; ++k) {
    if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    u = (u << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  }
  i += static_cast<std::size_t>(more) + 1;
  return true;
}

// The PC's bytes of UTF-8 text (an environment variable's value); false when it is no UTF-8 or
// has a character the PC's character set does not have.
bool PcBytes(const std::string& utf8, std::string* bytes) {
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t u;
    if (!NextCodePoint(utf8, i, u)) return false;
    // ASCII goes through as it is, control characters included, so a variable's value may hold
    // bytes that the script itself has to write with ^.
    int pc = u < 0x80 ? static_cast<int>(u) : dosplat::Cp437FromUnicode(u);
    if (pc < 0) return false;
    *bytes += static_cast<char>(pc);
  }
  return true;
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The quoted text at rest[0]; *end is where the rest of the line starts after it.
bool QuotedText(const std::string& rest, int line, const Environment& env, std::string* bytes, std::size_t* end,
                std::string* error) {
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
      // The character after ^ is consumed together with it, so ^" does not close the text, and a ^
      // at the very end leads to the message about the missing quote.
      if (i + 1 >= rest.size()) break;
      // Upper case first, so ^m and ^M both give 0x4D & 0x1F = 0x0D. The range @ to _ covers 0x00
      // to 0x1F.
      unsigned char k = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(rest[i + 1])));
      if (k == '^' || k == '"') {
        *bytes += static_cast<char>(k);
      } else if (k == '?') {
        *bytes += '\x7f';  // DEL
      } else if (k >= '@' && k <= '_') {
        *bytes += static_cast<char>(k & 0x1F);
      } else {
        return Fail(line, std::string("^") + rest[i + 1] + " is no key: ^ takes a letter, one of @[\\]_?, ^ or \"",
                    error);
      }
      i += 2;
      continue;
    }
    if (c == '$' && i + 1 < rest.size() && rest[i + 1] == '$') {
      *bytes += '$';
      i += 2;
      continue;
    }
    if (c == '$' && i + 1 < rest.size() && rest[i + 1] == '{') {
      // Without a } the name stays empty and is refused below, so close + 1 is not reached with
      // npos.
      std::size_t close = rest.find('}', i + 2);
      std::string name = close == std::string::npos ? "" : rest.substr(i + 2, close - i - 2);
      bool good = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
      for (char n : name) good &= IsNameChar(n);
      if (!good) return Fail(line, "${ takes a variable's name and }, such as ${BBS_USER} ($$ is a dollar)", error);
      const char* value = env ? env(name) : std::getenv(name.c_str());
      if (!value) return Fail(line, "the environment variable " + name + " is not set", error);
      // The value is appended and not scanned again: a ^M or ${X} inside it stays as those
      // characters.
      if (!PcBytes(value, bytes))
        return Fail(line, "the environment variable " + name + " holds a character the PC's character set does not have",
                    error);
      i = close + 1;
      continue;
    }
    if (static_cast<unsigned char>(c) < 0x20)
      return Fail(line, "a control character in the text: write it as ^ and a letter", error);
    char32_t u;
    // NextCodePoint moves i past the character, so this path needs no step of its own. A $ before
    // anything but $ or { ends up here as a plain dollar.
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

// Takes the next word from i and leaves i just past it. A word also ends at # or a quote, so
// expect"x" splits after expect. An empty result with i short of the end means that a # or a quote
// comes next.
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

bool GoodLabel(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!IsNameChar(c) && c != '-' && c != '.') return false;
  return true;
}

// The quoted text from text[i] on; i is moved past it.
bool TextAt(const std::string& text, std::size_t& i, int line, const Environment& env, std::string* bytes,
            std::string* error) {
  std::size_t at = text.find_first_not_of(" \t", i);
  std::string rest = at == std::string::npos ? "" : text.substr(at);
  std::size_t end = 0;
  if (!QuotedText(rest, line, env, bytes, &end, error)) return false;
  i = (at == std::string::npos ? text.size() : at) + end;
  return true;
}

// Seconds such as 2, 0.5 or 1.25, in milliseconds; -1 when it is no such number.
long Milliseconds(const std::string& n) {
  std::size_t dot = n.find('.');
  std::string whole = n.substr(0, dot), part = dot == std::string::npos ? "" : n.substr(dot + 1);
  // At most 5 digits before the dot and 3 after it keep the result within a long. Both "2." and
  // ".5" are refused.
  if (whole.empty() || whole.size() > 5 || part.size() > 3 || (dot != std::string::npos && part.empty())) return -1;
  for (char d : whole + part)
    if (!std::isdigit(static_cast<unsigned char>(d))) return -1;
  while (part.size() < 3) part += '0';
  // 1.25 splits into 1 and 25, padded to 250, which makes 1250. Without the padding, the .5 of 0.5
  // would count as 5 milliseconds.
  return std::stol(whole) * 1000 + std::stol(part);
}

bool ParseLine(const std::string& text, int line, const Environment& env, std::vector<CallCommand>* out,
               std::string* error) {
  std::size_t i = 0;
  std::string verb = Word(text, i);
  if (verb.empty()) {
    if (i < text.size() && text[i] == '"') return Fail(line, "a text without a command", error);
    return true;  // blank or a comment
  }
  CallCommand c{};
  c.kind = CallCommand::Kind::Send;
  c.line = line;
  if (verb == "expect") {
    c.kind = CallCommand::Kind::Expect;
    for (;;) {
      std::string t;
      if (!TextAt(text, i, line, env, &t, error)) return false;
      if (t.empty()) return Fail(line, "expect needs a text", error);
      c.texts.push_back(t);
      // Looks ahead with a copy: i moves on only for "or" and "else", so that another word is
      // still there for the check after the loop to refuse. expect "a" or "b" else done gives the
      // texts a and b and the label done.
      std::size_t at = i;
      std::string w = Word(text, at);
      if (w == "or") {
        i = at;
        continue;
      }
      if (w == "else") {
        c.label = Word(text, at);
        if (!GoodLabel(c.label)) return Fail(line, "else takes a label's name", error);
        i = at;
      }
      break;
    }
    c.text = c.texts[0];
    if (!OnlyCommentLeft(text.substr(i)))
      return Fail(line, "more after the text (expect takes \"TEXT\" or \"TEXT\"... else LABEL)", error);
  } else if (verb == "send" || verb == "log") {
    c.kind = verb == "send" ? CallCommand::Kind::Send : CallCommand::Kind::Log;
    if (!TextAt(text, i, line, env, &c.text, error)) return false;
    if (c.text.empty() && c.kind == CallCommand::Kind::Log) return Fail(line, "log needs a text", error);
    if (!OnlyCommentLeft(text.substr(i))) return Fail(line, "more after the text", error);
  } else if (verb == "abort") {
    // Word stops at a quote, so abort "clear" gives an empty word here and is read as a text to
    // watch for; only the bare word is the clear command.
    std::size_t at = i;
    if (Word(text, at) == "clear") {
      c.kind = CallCommand::Kind::AbortClear;
      i = at;
    } else {
      c.kind = CallCommand::Kind::Abort;
      if (!TextAt(text, i, line, env, &c.text, error)) return false;
      if (c.text.empty()) return Fail(line, "abort needs a text (or clear)", error);
    }
    if (!OnlyCommentLeft(text.substr(i))) return Fail(line, "more after the text", error);
  } else if (verb == "label" || verb == "goto") {
    c.kind = verb == "label" ? CallCommand::Kind::Label : CallCommand::Kind::Goto;
    c.text = Word(text, i);
    if (!GoodLabel(c.text))
      return Fail(line, verb + " takes a name: letters, digits and _ - .", error);
    if (!OnlyCommentLeft(text.substr(i))) return Fail(line, "more after the name", error);
  } else if (verb == "sleep") {
    long ms = Milliseconds(Word(text, i));
    // The -1 of a malformed number is below 100 as well, so one check covers both, and the upper
    // limit fits an int.
    if (ms < 100 || ms > 3600000) return Fail(line, "sleep takes seconds, 0.1 to 3600", error);
    c.kind = CallCommand::Kind::Sleep;
    c.milliseconds = static_cast<int>(ms);
    if (!OnlyCommentLeft(text.substr(i))) return Fail(line, "more after the seconds", error);
  } else if (verb == "timeout") {
    std::string n = Word(text, i);
    // Five digits are enough for kMaxExpectSeconds, 86400, and keep stol from going out of range,
    // which would throw.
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
    return Fail(line,
                "unknown command " + verb +
                    " (timeout, expect, send, password, phase, label, goto, abort, sleep or log)",
                error);
  }
  // Only a line that passed its checks gets here, so a wrong one leaves no command behind.
  out->push_back(c);
  return true;
}

// Each goto and else finds its label; false with a line for each one that does not.
bool ResolveLabels(std::vector<CallCommand>* commands, std::string* errors) {
  bool ok = true;
  auto fail = [&](int line, const std::string& why) {
    std::string e;
    Fail(line, why, &e);
    *errors += (errors->empty() ? "" : "\n") + e;
    ok = false;
  };
  std::vector<std::pair<std::string, int>> labels;  // name, index
  for (std::size_t k = 0; k < commands->size(); ++k) {
    const CallCommand& c = (*commands)[k];
    if (c.kind != CallCommand::Kind::Label) continue;
    bool twice = false;
    for (const auto& [name, at] : labels)
      if (name == c.text) {
        fail(c.line, "label " + c.text + " is there already, on line " + std::to_string((*commands)[at].line));
        twice = true;
      }
    // Of two labels with the same name the first stays the target; the second is only reported.
    if (!twice) labels.emplace_back(c.text, static_cast<int>(k));
  }
  for (CallCommand& c : *commands) {
    const std::string& name = c.kind == CallCommand::Kind::Goto ? c.text : c.label;
    if (name.empty() || (c.kind != CallCommand::Kind::Goto && c.kind != CallCommand::Kind::Expect)) continue;
    for (const auto& [label, at] : labels)
      if (label == name) c.target = at;
    // target is still -1 when no label matched, as a found index is 0 or more.
    if (c.target < 0) fail(c.line, "no label " + name + " in the script");
  }
  return ok;
}

}  // namespace

bool ParseCallScript(const std::string& script, std::vector<CallCommand>* commands, std::string* error,
                     const Environment& env) {
  commands->clear();
  error->clear();
  std::istringstream in(script);
  int line = 0;
  for (std::string text; std::getline(in, text);) {
    ++line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::string why;
    if (!ParseLine(text, line, env, commands, &why)) *error += (error->empty() ? "" : "\n") + why;
  }
  // ResolveLabels stands first in the condition so that it runs even after wrong lines and its
  // messages join theirs.
  if (ResolveLabels(commands, error) && error->empty()) return true;
  // The labels' faults, found at the end, in the order of the lines.
  std::vector<std::pair<int, std::string>> wrong;
  std::istringstream lines(*error);
  for (std::string l; std::getline(lines, l);) wrong.emplace_back(std::atoi(l.c_str() + 5), l);
  std::stable_sort(wrong.begin(), wrong.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  error->clear();
  for (const auto& [n, l] : wrong) *error += (error->empty() ? "" : "\n") + l;
  return false;
}

bool LoadCallScript(const std::string& path, std::vector<CallCommand>* commands, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    *error = "cannot read the call script " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  std::string text;
  char buf[4096];
  // The last block is usually short: read then fails but gcount is above 0, so its bytes are still
  // taken. The next read gets 0 and ends the loop.
  while (f.read(buf, sizeof buf) || f.gcount() > 0) {
    text.append(buf, static_cast<std::size_t>(f.gcount()));
    // Checked after each block, so an oversized file is given up at most one buffer past the limit
    // and not read to its end.
    if (text.size() > kMaxScriptBytes) {
      *error = "the call script " + path + " is too long to be one";
      return false;
    }
  }
  // A read error ends the loop just as the end of the file does; bad() tells them apart, so that
  // half a script is not parsed as a whole one.
  if (f.bad()) {
    *error = "cannot read the call script " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  std::string wrong;
  if (!ParseCallScript(text, commands, &wrong)) {
    error->clear();
    std::istringstream lines(wrong);
    for (std::string l; std::getline(lines, l);) *error += (error->empty() ? "" : "\n") + path + ": " + l;
    return false;
  }
  return true;
}

// Writes each special byte in the form QuotedText reads. $ is doubled so that a recorded ${X} is
// not taken for a variable. Return becomes ^M through 0x0D | 0x40 = 0x4D.
std::string QuoteText(const std::string& bytes) {
  std::string s;
  for (char ch : bytes) {
    unsigned char b = static_cast<unsigned char>(ch);
    if (b == '^') s += "^^";
    else if (b == '"') s += "^\"";
    else if (b == '$') s += "$$";
    else if (b < 0x20) s += std::string("^") + static_cast<char>(b | 0x40);
    else if (b == 0x7F) s += "^?";
    else if (b >= 0x80) s += dosplat::Cp437ToUtf8(b);
    else s += ch;
  }
  return "\"" + s + "\"";
}

std::string DescribeCommand(const CallCommand& c) {
  switch (c.kind) {
    case CallCommand::Kind::Timeout: return "timeout " + std::to_string(c.seconds);
    case CallCommand::Kind::Expect: {
      std::string s = "expect";
      for (std::size_t k = 0; k < c.texts.size(); ++k) s += (k ? " or " : " ") + QuoteText(c.texts[k]);
      if (c.texts.empty()) s += " " + QuoteText(c.text);
      if (!c.label.empty()) s += " else " + c.label;
      return s;
    }
    case CallCommand::Kind::Send: return "send " + QuoteText(c.text);
    case CallCommand::Kind::Password: return "password";
    case CallCommand::Kind::Phase: return "phase " + c.text;
    case CallCommand::Kind::Label: return "label " + c.text;
    case CallCommand::Kind::Goto: return "goto " + c.text;
    case CallCommand::Kind::Abort: return "abort " + QuoteText(c.text);
    case CallCommand::Kind::AbortClear: return "abort clear";
    case CallCommand::Kind::Sleep: {
      std::string s = std::to_string(c.milliseconds / 1000);
      // 1250 gives "1" and ".250", trimmed to ".25". As part is not 0 here, the trimming stops at
      // a digit and does not reach the dot.
      if (int part = c.milliseconds % 1000) {
        char frac[8];
        std::snprintf(frac, sizeof frac, ".%03d", part);
        std::string f = frac;
        while (f.back() == '0') f.pop_back();
        s += f;
      }
      return "sleep " + s;
    }
    case CallCommand::Kind::Log: return "log " + QuoteText(c.text);
  }
  return "";
}

}  // namespace zdproxy
