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
  if (f_) std::fclose(f_);
}

bool Transcript::Open(const std::string& path) {
  f_ = std::fopen(path.c_str(), "w");
  start_ = std::chrono::steady_clock::now();
  return f_ != nullptr;
}

void Transcript::Received(const char* data, size_t n) {
  if (!f_ || n == 0) return;
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  std::fprintf(f_, "%.3f %s\n", ms, EscapeBytes(data, n).c_str());
  std::fflush(f_);
}

void Transcript::Sent(size_t n) {
  if (!f_ || n == 0) return;
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  std::fprintf(f_, "#> %.3f %zu\n", ms, n);
  std::fflush(f_);
}

void Transcript::Note(const std::string& what) {
  if (!f_) return;
  std::fprintf(f_, "# %s\n", what.c_str());
  std::fflush(f_);
}

}  // namespace zdsim
