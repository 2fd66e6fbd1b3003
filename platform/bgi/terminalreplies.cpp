#include "terminalreplies.h"

#include <cstdlib>
#include <vector>

namespace bgiplat {
namespace {

constexpr std::size_t kLongestAnswer = 64;
// An application program command's answer: kitty's error texts are longer than the others.
constexpr std::size_t kLongestCommand = 256;

// "a;b;c" as numbers; false when something else stands there.
bool Numbers(const std::string& text, std::vector<int>* out) {
  out->clear();
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    if (end == start) return false;
    int value = 0;
    for (std::size_t i = start; i < end; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      value = value * 10 + (text[i] - '0');
      if (value > 100000) return false;
    }
    out->push_back(value);
    start = end + 1;
  }
  return true;
}

}  // namespace

void ReplyScanner::Feed(const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) Take(data[i]);
}

void ReplyScanner::Finish() {
  kept_ += pending_;
  pending_.clear();
}

void ReplyScanner::Take(char c) {
  if (pending_.empty()) {
    if (c == '\x1b') pending_ = c;
    else kept_ += c;
    return;
  }
  if (pending_.size() == 1) {
    if (c == '[' || c == '_') {
      pending_ += c;
      return;
    }
    Finish();  // ESC and something other than a control sequence: typed
    Take(c);
    return;
  }
  if (pending_[1] == '_') {  // up to the string terminator, ESC backslash
    if (pending_.back() == '\x1b') {
      if (c == '\\') {
        if (!Command(pending_.substr(2, pending_.size() - 3))) kept_ += pending_ + c;
        pending_.clear();
        return;
      }
      pending_.pop_back();
      Finish();
      Take('\x1b');
      Take(c);
      return;
    }
    if (pending_.size() >= kLongestCommand) {
      Finish();
      Take(c);
      return;
    }
    pending_ += c;
    return;
  }
  const unsigned char u = static_cast<unsigned char>(c);
  if (u < 0x20 || u > 0x7E || pending_.size() >= kLongestAnswer) {
    Finish();
    Take(c);
    return;
  }
  pending_ += c;
  if (u >= 0x40) {  // the final byte
    if (!Answer(pending_.substr(2))) kept_ += pending_;
    pending_.clear();
  }
}

// The body of a control sequence (after ESC [); true when it was one of the answers asked for.
bool ReplyScanner::Answer(const std::string& body) {
  std::vector<int> n;
  const char final = body.back();
  if (final == 'c' && body[0] == '?') {  // primary device attributes (kitty ends them with ";")
    std::string list = body.substr(1, body.size() - 2);
    if (!list.empty() && list.back() == ';') list.pop_back();
    if (!Numbers(list, &n)) return false;
    answers_->attributes = true;
    for (std::size_t i = 1; i < n.size(); ++i)
      if (n[i] == 4) answers_->sixel = true;
    return true;
  }
  if (final == 'S' && body[0] == '?') {  // graphics attributes: item; status; values
    if (!Numbers(body.substr(1, body.size() - 2), &n) || n.size() < 2) return false;
    if (n[1] != 0) return true;  // an item the terminal does not have
    if (n[0] == 1 && n.size() >= 3) answers_->colorRegisters = n[2];
    if (n[0] == 2 && n.size() >= 4) {
      answers_->areaWidth = n[2];
      answers_->areaHeight = n[3];
    }
    return true;
  }
  if (final == 't') {  // window reports: 4 text area, 6 cell; height before width
    if (!Numbers(body.substr(0, body.size() - 1), &n) || n.size() != 3) return false;
    if (n[0] == 4) {
      answers_->textHeight = n[1];
      answers_->textWidth = n[2];
      return true;
    }
    if (n[0] == 6) {
      answers_->cellHeight = n[1];
      answers_->cellWidth = n[2];
      return true;
    }
    return false;
  }
  if (final == 'w' && body.size() > 1 && body[body.size() - 2] == '&') {
    // The locator's position: event; buttons; row; column; page. Event 1 answers a request
    // (0: no locator); the position may stand outside the text area.
    answers_->pixelLocator = std::atoi(body.c_str()) == 1;
    return true;
  }
  if (final == 'y' && body.size() > 2 && body[0] == '?' && body[body.size() - 2] == '$') {
    if (!Numbers(body.substr(1, body.size() - 3), &n) || n.size() != 2) return false;
    if (n[0] == 1016) answers_->pixelMouse = n[1];
    return true;
  }
  return false;
}

// The body of an application program command; true when it answered kitty's query.
bool ReplyScanner::Command(const std::string& body) {
  if (body.compare(0, 1, "G") != 0) return false;
  const std::size_t semicolon = body.find(';');
  if (semicolon == std::string::npos) return false;
  const std::string keys = "," + body.substr(1, semicolon - 1) + ",";
  if (keys.find(",i=31,") == std::string::npos) return false;
  answers_->kittyGraphics = body.compare(semicolon + 1, std::string::npos, "OK") == 0;
  return true;
}

}  // namespace bgiplat
