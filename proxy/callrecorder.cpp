/*
 * Turns the two byte streams of a call into script commands while the call runs. The BBS's bytes
 * build up the text shown and, from a line's first key on, that line's echo; the keys build up the
 * line itself. The first key fixes the prompt and Return marks the line as sent. The line is
 * written once its echo can be judged, or at the latest when another key, a phase or the end
 * comes.
 */
#include "callrecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "callscript.h"
#include "sendall.h"

namespace zdproxy {

namespace {

constexpr std::size_t kPromptChars = 30;
constexpr std::size_t kKeepLimit = 4096;  // of the BBS's text, for the prompt and the echo

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The text as a line editor leaves it, up to the first line end: BS and DEL take back the
// character before, other control characters do nothing.
std::string Edited(const std::string& s) {
  std::string out;
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\r' || c == '\n') break;
    if (c == 8 || c == 0x7F) {
      if (!out.empty()) out.pop_back();
    } else if (!IsControl(c)) {
      out += ch;
    }
  }
  return out;
}

void KeepEnd(std::string& s) {
  if (s.size() > kKeepLimit) s.erase(0, s.size() - kKeepLimit);
}

// Zeroes through a volatile pointer, since the compiler could drop plain writes just before
// clear() as having no effect.
void Wipe(std::string& s) {
  volatile char* p = s.data();
  for (std::size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}

}  // namespace

CallRecorder::~CallRecorder() { End(); }

bool CallRecorder::Open(const std::string& path, const std::string& call, std::string* error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) {
    *error = errno == EEXIST ? path + " is there already: remove it, or record to a new file"
                             : path + ": " + std::strerror(errno);
    return false;
  }
  ::fchmod(fd, 0600);
  fd_ = fd;
  Write("# The call script of a call to " + call + ", recorded by zdhproxy --record.\n"
        "timeout 60\n");
  return true;
}

std::string CallRecorder::Prompt(const std::string& shown) {
  std::size_t end = shown.size();
  for (;;) {
    std::size_t from = end;
    while (from > 0 && !IsControl(static_cast<unsigned char>(shown[from - 1]))) --from;
    std::string line = shown.substr(from, end - from);
    // A line of blanks only gives npos, and npos + 1 is 0, so the whole line is erased and the
    // search goes on to the line before.
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) {
      if (line.size() > kPromptChars) {
        // A line of 40 characters gives cut 10. If neither character 9 nor 10 is a blank, the cut
        // moves to the next blank; with no blank further on, the word stays cut in the middle.
        std::size_t cut = line.size() - kPromptChars;
        if (line[cut - 1] != ' ' && line[cut] != ' ') {  // in a word: from the next one on
          std::size_t space = line.find(' ', cut);
          if (space != std::string::npos) cut = space;
        }
        line.erase(0, cut);
      }
      line.erase(0, line.find_first_not_of(' '));
      return line;
    }
    if (from == 0) return "";
    end = from - 1;
  }
}

void CallRecorder::Bbs(std::string_view bytes) {
  if (fd_ < 0) return;
  std::string plain = strip_.Feed(bytes);
  shown_ += plain;
  KeepEnd(shown_);
  if (typing_) {
    echo_ += plain;
    KeepEnd(echo_);
  }
  if (sent_) TryLine();
}

void CallRecorder::Keys(std::string_view bytes) {
  if (fd_ < 0) return;
  for (char c : bytes) {
    if (sent_) WriteLine();  // a new line begins: the last one has had its echo
    if (!typing_) {
      typing_ = true;
      prompt_ = Prompt(shown_);
      echo_.clear();
    }
    keys_ += c;
    if (c == '\r' || c == '\n') {
      sent_ = true;
      shown_.clear();
    }
  }
  if (sent_) TryLine();
}

void CallRecorder::TryLine() {
  std::string typed = Edited(keys_);
  bool echoEnded = echo_.find_first_of("\r\n") != std::string::npos;
  // With abc and Return typed, this waits for three echoed characters or a line end. A bare Return
  // has nothing to wait for and is written at once.
  if (echoEnded || Edited(echo_).size() >= typed.size()) WriteLine();
}

void CallRecorder::WriteLine() {
  if (!typing_) return;
  std::string typed = Edited(keys_), echo = Edited(echo_);
  bool shown = echo.compare(0, typed.size(), typed) == 0;
  // An echo that is shorter than the line or differs from it counts as a secret too. For abc, the
  // echo abc gives a send, while *** or nothing gives `password`; an empty line is a plain send.
  bool secret = !typed.empty() && (!shown || echo.compare(0, typed.size(), std::string(typed.size(), '*')) == 0);
  std::string text;
  if (!prompt_.empty()) text += "expect " + QuoteText(prompt_) + "\n";
  text += secret ? "password\n" : "send " + QuoteText(keys_) + "\n";
  Write(text);
  Wipe(keys_);
  Wipe(typed);
  Wipe(echo_);
  Wipe(echo);
  typing_ = sent_ = false;
}

void CallRecorder::DriverTyped() { shown_.clear(); }

void CallRecorder::Phase(const std::string& phase) {
  if (fd_ < 0) return;
  // The pending line goes first, or its commands would land after the phase in the script.
  WriteLine();
  std::string prompt = Prompt(shown_);
  Write((prompt.empty() ? "" : "expect " + QuoteText(prompt) + "\n") + "phase " + phase + "\n");
  shown_.clear();
}

void CallRecorder::End() {
  if (fd_ < 0) return;
  WriteLine();
  ::close(fd_);
  fd_ = -1;
}

void CallRecorder::Write(const std::string& text) {
  // A script that cannot be written does not stop the call.
  (void)WriteAllToFile(fd_, text.data(), text.size());
}

}  // namespace zdproxy
