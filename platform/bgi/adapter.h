// The graphics adapters this PC can have and their modes: sizes, colours and aspect ratios.
// ZDH_GRAPHICS chooses the adapter and the presentation, a comma-separated list of words:
// "herc" (a Hercules card, 720 x 348 monochrome; otherwise VGA), "headless" (no window),
// "window" (only a window), "sixel" (only the terminal's sixel pictures) and "kitty" (only the
// terminal's pictures in kitty's graphics protocol).
#pragma once

namespace bgiplat {

struct ModeInfo {
  int width, height;
  int colors;      // 16, or 2 for the monochrome card
  int xasp, yasp;  // width to height of one pixel, as the library reports it
};

struct Environment {
  bool hercules = false;
  bool headless = false;
  bool windowOnly = false;
  bool sixelOnly = false;
  bool kittyOnly = false;
};

// ZDH_GRAPHICS as it is now.
Environment ReadEnvironment();
// From now on graphics start headless whatever ZDH_GRAPHICS says (a picture made only to be
// written to a file).
void UseHeadless();

// The driver number of the adapter that detection finds.
int DetectedDriver(const Environment& env);

// The mode that detection chooses for a driver: its highest resolution.
int DefaultMode(int driver);

// False for a mode the driver does not have, or a driver the adapter cannot run.
bool DriverRunsOn(int driver, const Environment& env);
bool DescribeMode(int driver, int mode, ModeInfo* info);

}  // namespace bgiplat
