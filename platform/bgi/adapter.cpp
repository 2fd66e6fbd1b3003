/*
 * Turns ZDH_GRAPHICS into an Environment and answers which drivers and modes the chosen adapter
 * has. Detection goes from ReadEnvironment to DetectedDriver to DefaultMode, while an explicit
 * request can be checked with DriverRunsOn and DescribeMode. Apart from the headless switch, no
 * state is kept, so the variable is read afresh on each call.
 */
#include "adapter.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics.h"

namespace bgiplat {

namespace {
bool HeadlessAlways = false;
}  // namespace

void UseHeadless() { HeadlessAlways = true; }

Environment ReadEnvironment() {
  Environment env;
  env.headless = HeadlessAlways;
  const char* value = std::getenv("ZDH_GRAPHICS");
  std::string words = value ? value : "";
  std::size_t start = 0;
  // "herc,window" gives the words 0 to 4 and 5 to 11; start then becomes 12, past the size, and
  // ends the loop. Words must match exactly, so a space after a comma makes the word unknown, and
  // unknown words are ignored.
  while (start <= words.size()) {
    std::size_t end = words.find(',', start);
    if (end == std::string::npos) end = words.size();
    std::string word = words.substr(start, end - start);
    if (word == "herc") env.hercules = true;
    if (word == "headless") env.headless = true;
    if (word == "window") env.windowOnly = true;
    if (word == "sixel") env.sixelOnly = true;
    if (word == "kitty") env.kittyOnly = true;
    start = end + 1;
  }
  return env;
}

int DetectedDriver(const Environment& env) { return env.hercules ? HERCMONO : VGA; }

int DefaultMode(int driver) {
  switch (driver) {
    case VGA: return VGAHI;
    case EGA: return EGAHI;
    default: return HERCMONOHI;
  }
}

bool DriverRunsOn(int driver, const Environment& env) {
  if (env.hercules) return driver == HERCMONO;
  return driver == VGA || driver == EGA;  // a VGA card runs the EGA modes as well
}

// On false, *info is left untouched.
bool DescribeMode(int driver, int mode, ModeInfo* info) {
  switch (driver) {
    case VGA:
      if (mode == VGALO) *info = {640, 200, 16, 4500, 10000};
      else if (mode == VGAMED) *info = {640, 350, 16, 7750, 10000};
      else if (mode == VGAHI) *info = {640, 480, 16, 10000, 10000};
      else return false;
      return true;
    case EGA:
      if (mode == EGALO) *info = {640, 200, 16, 4500, 10000};
      else if (mode == EGAHI) *info = {640, 350, 16, 7750, 10000};
      else return false;
      return true;
    case HERCMONO:
      if (mode != HERCMONOHI) return false;
      *info = {720, 348, 2, 7500, 10000};
      return true;
    default:
      return false;
  }
}

}  // namespace bgiplat
