/*
 * Translates key strings into received bytes, readable text and typing time, and keeps keys as
 * parts, either plain text or a reference to a fleet record. A reference is looked up in the
 * shared fleet table whenever the text is asked for, so keys can be built before their fleet has
 * its number.
 */
#include "keystrokes.h"

#include <ostream>

#include "zdcomm.h"

std::string ReceivedKeys(const std::string& keys) {
  std::string out;
  for (char c : keys) {
    if (c == '~') continue;
    out += c == '!' ? '\r' : c;
    if (c == ';') out += ' ';
  }
  return out;
}

std::string ShownKeys(const std::string& keys) {
  std::string out;
  for (char c : ReceivedKeys(keys)) {
    if (c == '\r') out += "<CR>";
    else out += c;
  }
  return out;
}

long KeystrokeCount(const std::string& keys) { return static_cast<long>(ReceivedKeys(keys).size()); }

// Counts the keys as handed over, not as received: "f;s\r" takes 4 x 20 + 20 = 100 ms.
long PacingMs(const std::string& keys) {
  long ms = 0;
  for (char c : keys) {
    if (c == ' ') ms += 100;
    if (c == '~') ms += 400;
    ms += 20;
    if (c == ';') ms += 20;
  }
  return ms;
}

namespace {

int NumberOf(int record) {
  return record >= 1 && record < FleetSlots ? Fleets[record].ZDFleet : 0;
}

}  // namespace

Keys& Keys::Add(const std::string& text) {
  if (text.empty()) return *this;
  if (!parts_.empty() && parts_.back().record == 0) parts_.back().text += text;
  else parts_.push_back({text, 0, 0});
  return *this;
}

// `record` must not be 0, which marks a part as text.
Keys& Keys::Number(int record) {
  parts_.push_back({"", record, NumberOf(record)});
  return *this;
}

Keys& Keys::operator+=(const Keys& more) {
  for (const Part& p : more.parts_) {
    // Copied whole, so `expected` stays the number from when those keys were made.
    if (p.record) parts_.push_back(p);
    else Add(p.text);
  }
  return *this;
}

std::string Keys::Text() const {
  std::string out;
  for (const Part& p : parts_) out += p.record ? std::to_string(NumberOf(p.record)) : p.text;
  return out;
}

std::string Keys::Expected() const {
  std::string out;
  for (const Part& p : parts_) out += p.record ? std::to_string(p.expected) : p.text;
  return out;
}

Keys operator+(Keys a, const Keys& b) { return a += b; }
bool operator==(const Keys& keys, const std::string& text) { return keys.Text() == text; }
std::ostream& operator<<(std::ostream& out, const Keys& keys) { return out << keys.Text(); }
