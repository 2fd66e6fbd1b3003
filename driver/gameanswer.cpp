#include "gameanswer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t MostBytes = 4 << 20;  // the text of the largest turn's orders, and more
constexpr std::size_t MostWords = 200;    // what a receipt's line quotes of it
constexpr std::size_t MostAhead = 8;     // orders the phase may type before the game answers

// Texts of the dialogues that the phase waits for or answers: a line holding one is the
// dialogue, not the game's answer.
const char* const DialogueTexts[] = {"COMMAND", "Press Return", "Proceed", "NEW ORDERS:",
                                     "indicates the ROE", "Creating the"};

// The bytes as lines of text: escape sequences and other control bytes left out.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == 27) {  // ESC [ parameters letter
      if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
        i += 2;
        while (i < bytes.size() && !std::isalpha(static_cast<unsigned char>(bytes[i]))) ++i;
      }
      continue;
    }
    if (c == '\r' || c == '\n') {
      if (!lines.back().empty()) lines.emplace_back();
      continue;
    }
    if (c == 8 && !lines.back().empty()) lines.back().pop_back();
    if (c >= 32 && c != 127) lines.back() += static_cast<char>(c);
  }
  return lines;
}

std::string Trimmed(const std::string& s) {
  std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A line that holds no word of two letters or more: the echo of the keys typed ("l; 2; 3;").
bool EchoOnly(const std::string& line) {
  int letters = 0;
  for (char c : line) {
    if (std::isalpha(static_cast<unsigned char>(c))) {
      if (++letters >= 2) return false;
    } else {
      letters = 0;
    }
  }
  return true;
}

// A question and the answer typed to it: the line ends with "?", ":" or "]" and at most one
// word after it ("Load how many transports (0-6)? 2", "New speed [6]:  9").
bool Question(const std::string& line) {
  std::string t = Trimmed(line);
  std::size_t blank = t.find_last_of(' ');
  if (blank != std::string::npos) {
    const char before = t[t.find_last_not_of(' ', blank)];
    if (before == '?' || before == ':' || before == ']') return true;
  }
  const char last = t.empty() ? ' ' : t.back();
  return last == '?' || last == ':' || last == ']';
}

bool Dialogue(const std::string& line) {
  for (const char* text : DialogueTexts)
    if (line.find(text) != std::string::npos) return true;
  return EchoOnly(line) || Question(line);
}

}  // namespace

void AnswerStream::Feed(char c) {
  if (bytes_.size() < MostBytes) bytes_ += c;
}

void AnswerStream::Typed(int order, const std::string& keys) {
  // As the line carries them: "!" is Return, "~" a pause, a blank after every ";".
  std::string echo;
  for (char c : keys) {
    if (c == '\r' || c == '!') break;
    if (c == '~') continue;
    echo += c;
    if (c == ';') echo += ' ';
  }
  while (!echo.empty() && echo.back() == ' ') echo.pop_back();
  if (echo.size() < 3) echo.clear();  // "b", "q": found anywhere, so not looked for
  typed_.push_back({order, echo, bytes_.size()});
}

void AnswerStream::Belongs(int order) {
  for (Typing& t : typed_)
    if (t.order < 0) t.order = order;
}

std::vector<std::pair<int, std::string>> AnswerStream::Take() {
  const std::size_t n = typed_.size();
  echoAt_.resize(n);
  start_.resize(n);
  echoed_.resize(n, false);
  // Where each unsettled typing's answer starts: after its echo, looked for from the previous
  // typing's answer on; without its echo (yet), where it was typed.
  for (std::size_t i = settled_; i < n; ++i) {
    if (echoed_[i]) continue;
    const Typing& t = typed_[i];
    const std::size_t from = i > 0 ? start_[i - 1] : 0;
    const std::size_t found = t.echo.empty() ? std::string::npos : bytes_.find(t.echo, from);
    if (found != std::string::npos) {
      echoAt_[i] = found;
      start_[i] = found + t.echo.size();
      echoed_[i] = true;
    } else {
      echoAt_[i] = start_[i] = std::max(from, std::min(t.at, bytes_.size()));
      echoed_[i] = t.echo.empty() && (i == 0 || echoed_[i - 1]);
    }
  }
  // Everything before the last echo found stays as it is: the game's echoes come in turn.
  // A game that does not echo leaves the answers where the keys were typed; those further
  // back than the phase ever runs ahead are settled all the same.
  std::size_t lastEcho = 0;
  for (std::size_t i = settled_; i < n; ++i)
    if (!typed_[i].echo.empty() && echoed_[i]) lastEcho = i;
  std::vector<std::pair<int, std::string>> out;
  bool settling = true;
  for (std::size_t i = settled_; i < n; ++i) {
    const std::size_t end = i + 1 < n ? echoAt_[i + 1] : bytes_.size();
    if (typed_[i].order >= 0)
      out.emplace_back(typed_[i].order, end > start_[i]
                                            ? GameWords(bytes_.substr(start_[i], end - start_[i]))
                                            : std::string());
    settling = settling && typed_[i].order != -1 && (i < lastEcho || i + MostAhead < n);
    if (settling) settled_ = i + 1;
  }
  return out;
}

void AnswerStream::Clear() {
  bytes_.clear();
  typed_.clear();
  echoAt_.clear();
  start_.clear();
  echoed_.clear();
  settled_ = 0;
}

std::string GameWords(const std::string& bytes) {
  std::string words;
  for (const std::string& raw : Lines(bytes)) {
    const std::string line = Trimmed(raw);
    if (line.empty() || Dialogue(line)) continue;
    if (!words.empty()) words += ' ';
    words += line;
  }
  if (words.size() > MostWords) {
    words.resize(MostWords - 3);
    words += "...";
  }
  return words;
}

bool SaysRefused(const std::string& words) {
  // The game's ways of saying no, as whole words of its sentences.
  static const char* const Refusals[] = {" not ", " no ", "cannot", "can't", "lacks", "outside",
                                         "unable", "Unable", "cancelled", "unchanged", "Nothing",
                                         "There is no", "Unknown", " must ", "too many", "too few",
                                         "Invalid", "invalid"};
  const std::string padded = " " + words + " ";
  for (const char* r : Refusals)
    if (padded.find(r) != std::string::npos) return true;
  return false;
}
