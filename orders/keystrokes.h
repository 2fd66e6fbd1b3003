// Keystroke strings as the output phase hands them to SendString, and what becomes of them:
// the bytes the game receives, the way a player reads them, and the time their pacing takes;
// and keys whose fleet numbers are read from the records when they are typed.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The bytes the game receives: every ";" followed by a blank, "!" as a carriage return, and
// nothing for the pause "~".
std::string ReceivedKeys(const std::string& keys);
// The same for reading: a carriage return shown as <CR>.
std::string ShownKeys(const std::string& keys);
// The bytes the game receives (the length of ReceivedKeys).
long KeystrokeCount(const std::string& keys);
// Milliseconds of pacing while the keys are typed: 20 after every key and after the blank
// that follows each ";", 100 more before a blank, 400 for "~".
long PacingMs(const std::string& keys);

// Keys as SendString takes them. A fleet's number in them is read from the fleet's record when
// the keys are typed: a fleet made by a detach has the number the game gave it by then.
class Keys {
 public:
  struct Part {
    std::string text;
    int record = 0;    // a fleet record: its number stands here
    int expected = 0;  // the number the record held when the keys were made
  };
  Keys() = default;
  Keys(const std::string& text) { Add(text); }  // NOLINT: keys are written as text
  Keys(const char* text) { Add(text); }         // NOLINT
  Keys& Add(const std::string& text);
  Keys& Number(int record);  // the game's number of fleet record `record`
  Keys& operator+=(const Keys& more);
  const std::vector<Part>& Parts() const { return parts_; }
  std::string Text() const;      // with the numbers the records hold now
  std::string Expected() const;  // with the numbers they held when the keys were made
  bool Empty() const { return parts_.empty(); }

 private:
  std::vector<Part> parts_;
};
Keys operator+(Keys a, const Keys& b);
bool operator==(const Keys& keys, const std::string& text);  // Text()
std::ostream& operator<<(std::ostream& out, const Keys& keys);
