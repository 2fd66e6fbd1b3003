/*
 * Logs received bytes as timed, escaped lines and can turn such a file back into raw bytes.
 * Normally each line is written at once. Between Hold and Release, entries queue in held_ in their
 * order of arrival, each chunk with its byte position, and WriteHeld masks and writes them. Lines
 * starting with # carry notes and are skipped on reading back.
 */
#include "transcript.h"

#include <cctype>
#include <fstream>
#include <stdexcept>

namespace zdsim {

std::string EscapeBytes(const char* data, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = (unsigned char)data[i];
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\\') out += "\\\\";
    else if (c < 0x20 || c >= 0x7f) {
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02X", c);
      out += b;
    } else {
      out += char(c);
    }
  }
  return out;
}

std::string UnescapeBytes(const std::string& t) {
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '\\') { out += t[i]; continue; }
    if (++i >= t.size()) throw std::runtime_error("transcript: dangling backslash");
    char e = t[i];
    if (e == 'r') out += '\r';
    else if (e == 'n') out += '\n';
    else if (e == 't') out += '\t';
    else if (e == '\\') out += '\\';
    else if (e == 'x' && i + 2 < t.size() && std::isxdigit((unsigned char)t[i + 1]) &&
             std::isxdigit((unsigned char)t[i + 2])) {
      // Both digits are checked, so stoi cannot throw. i stands on the x; adding 2 puts it on the
      // last digit.
      out += char(std::stoi(t.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      throw std::runtime_error("transcript: bad escape");
    }
  }
  return out;
}

std::string TranscriptBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open transcript " + path);
  std::string line, out;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t sp = line.find(' ');
    if (sp == std::string::npos) throw std::runtime_error("transcript: line without time");
    out += UnescapeBytes(line.substr(sp + 1));
  }
  return out;
}

Transcript::~Transcript() {
  if (holding_) Release(0, heldBytes_);  // never released: nothing of it in the clear
  if (f_) std::fclose(f_);
}

bool Transcript::Open(const std::string& path) {
  f_ = std::fopen(path.c_str(), "w");
  start_ = std::chrono::steady_clock::now();
  return f_ != nullptr;
}

double Transcript::Ms() const {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
}

void Transcript::Write(const std::string& line) {
  std::fputs(line.c_str(), f_);
  std::fflush(f_);
}

std::string Transcript::ReceivedLine(double ms, const std::string& bytes) const {
  char t[32];
  std::snprintf(t, sizeof t, "%.3f ", ms);
  return t + EscapeBytes(bytes.data(), bytes.size()) + "\n";
}

void Transcript::Received(const char* data, size_t n) {
  if (!f_ || n == 0) return;
  if (holding_) {
    // Timed at arrival, so a held line shows when its bytes came and not when it was released.
    held_.push_back({Ms(), std::string(data, n), "", heldBytes_});
    heldBytes_ += n;
    return;
  }
  Write(ReceivedLine(Ms(), std::string(data, n)));
}

void Transcript::Sent(size_t n) {
  if (!f_ || n == 0) return;
  char line[48];
  std::snprintf(line, sizeof line, "#> %.3f %zu\n", Ms(), n);
  // Empty bytes mark a finished line, which WriteHeld writes as it is, in its place among the
  // chunks.
  if (holding_) held_.push_back({0, "", line, heldBytes_});
  else Write(line);
}

void Transcript::Note(const std::string& what) {
  if (!f_) return;
  if (holding_) held_.push_back({0, "", "# " + what + "\n", heldBytes_});
  else Write("# " + what + "\n");
}

void Transcript::Hold() {
  // Starting over would reset the count and shift the positions given to Clear and Release.
  if (holding_) return;
  holding_ = true;
  held_.clear();
  heldBytes_ = 0;
}

void Transcript::Clear(size_t upTo) { WriteHeld(upTo, 0, 0); }

void Transcript::Release(size_t from, size_t n) {
  WriteHeld(std::string::npos, from, n);
  holding_ = false;
  heldBytes_ = 0;
}

void Transcript::WriteHeld(size_t upTo, size_t from, size_t n) {
  size_t done = 0;
  for (; done < held_.size(); ++done) {
    Held& h = held_[done];
    if (h.bytes.empty()) {
      Write(h.line);
      continue;
    }
    // With chunks of 5 and 8 bytes, Clear(5) writes the first and stops at the second, because 5 +
    // 8 is past 5. Lines after it wait too, which keeps the order. Release(7, 4) then stars bytes
    // 2 to 5 of that second chunk, counted from 0.
    if (upTo != std::string::npos && h.at + h.bytes.size() > upTo) break;
    for (size_t i = 0; i < h.bytes.size(); ++i) {
      size_t at = h.at + i;
      char& c = h.bytes[i];
      // Written as a subtraction so that from + n cannot overflow; at >= from comes first, or it
      // would wrap.
      if (at >= from && at - from < n && c != '\r' && c != '\n' && c != '\0') c = '*';
    }
    Write(ReceivedLine(h.ms, h.bytes));
  }
  held_.erase(held_.begin(), held_.begin() + long(done));
}

}  // namespace zdsim
