/*
 * Turns received bytes into the answers that prompts ask for. ReadLine collects and echoes a line,
 * Split cuts it at semicolons, and pending_ holds the answers not yet used. Answer, Command, Text
 * and Key take from pending_ before they read more, so typed-ahead answers are used in order. A
 * closed line leaves any of them as a LineClosed exception.
 */
#include "keyboard.h"

namespace zdsim {

namespace {
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}
}  // namespace

std::deque<std::string> Keyboard::Split(const std::string& line) {
  std::deque<std::string> out;
  size_t start = 0;
  while (true) {
    size_t semi = line.find(';', start);
    out.push_back(Trim(line.substr(start, semi == std::string::npos ? std::string::npos : semi - start)));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  // "a;b;" gives two answers, not three. The size test leaves at least one entry, so callers may
  // take front() without checking.
  if (out.size() > 1 && out.back().empty()) out.pop_back();
  return out;
}

int Keyboard::Byte() {
  int c = get_();
  if (c < 0) throw LineClosed();
  return c;
}

std::string Keyboard::ReadLine() {
  std::string line;
  while (true) {
    int c = Byte();
    if (c == '\r') break;
    // Skipping the line feed makes CR LF end one line instead of two.
    if (c == '\n' || c == 0) continue;
    if (c == 8 || c == 127) {
      if (!line.empty()) {
        line.pop_back();
        echo_("\b \b");
      }
      continue;
    }
    if (c < 0x20 || c == 0xFF) continue;  // other control bytes and telnet commands
    line += char(c);
    echo_(std::string(1, char(c)));
  }
  echo_("\r\n");
  return line;
}

std::string Keyboard::Answer() {
  if (!pending_.empty()) {
    std::string a = pending_.front();
    pending_.pop_front();
    echo_(a + "\r\n");
    return a;
  }
  pending_ = Split(ReadLine());
  std::string a = pending_.front();
  pending_.pop_front();
  return a;
}

std::string Keyboard::Command(const std::function<void()>& reprompt) {
  bool fresh = false;  // a line read here was echoed as typed already
  while (true) {
    if (pending_.empty()) {
      std::string line = ReadLine();
      // A lone Return at a menu shows its prompt again, as the game does.
      if (line.empty() && reprompt) {
        reprompt();
        continue;
      }
      pending_ = Split(line);
      fresh = true;
    }
    std::string a = pending_.front();
    pending_.pop_front();
    // Leaves the loop running, so a line with only empty answers leads to another read.
    if (a.empty()) continue;
    if (!fresh) echo_(a + "\r\n");
    return a;
  }
}

std::string Keyboard::Text() {
  if (!pending_.empty()) return Answer();
  return ReadLine();
}

char Keyboard::Key() {
  if (!pending_.empty()) {
    std::string a = Answer();
    return a.empty() ? '\r' : a[0];
  }
  while (true) {
    int c = Byte();
    if (c == ' ' || c == '\t' || c == ';' || c == '\r' || c == '\n' || c == 0 || c == 0xFF) continue;
    echo_(std::string(1, char(c)) + "\r\n");
    return char(c);
  }
}

}  // namespace zdsim
