// Graphinit: the detected mode, mode 1 with the EGA switch, and the failure on a Hercules card
// (no mode 1) or without a display, with its two texts and a key.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "graphics.h"
#include "headless.h"
#include "mapsupport.h"
#include "mouse.h"
#include "plannerstate.h"

namespace {

class GraphinitTest : public ::testing::Test {
 protected:
  void SetUp() override { dosplat::InstallClock(&clock_); }
  void TearDown() override {
    closegraph();
    EGAModeOn = 0;
    unsetenv("ZDH_GRAPHICS");
    dosplat::InstallClock(nullptr);
  }
  dosplat::VirtualClock clock_;
};

TEST_F(GraphinitTest, StartsTheDetectedModeOrModeOneWithTheEgaSwitch) {
  struct {
    const char* adapter;
    int ega;
    int mode, maxx, maxy;
  } cases[] = {{"headless", 0, 2, 639, 479},
               {"headless", 1, 1, 639, 349},
               {"herc,headless", 0, 0, 719, 347}};
  for (const auto& c : cases) {
    setenv("ZDH_GRAPHICS", c.adapter, 1);
    EGAModeOn = c.ega;
    zdtest::CaptureStdout out;
    EXPECT_EQ(Graphinit(), 1) << c.adapter << " " << c.ega;
    EXPECT_EQ(out.Text(), "");
    EXPECT_EQ(errcode, grOk);
    EXPECT_EQ(getgraphmode(), c.mode);
    EXPECT_EQ(getmaxx(), c.maxx);
    EXPECT_EQ(getmaxy(), c.maxy);
    closegraph();
  }
}

TEST_F(GraphinitTest, FailsOnAHerculesCardWithTheEgaSwitchOn) {
  setenv("ZDH_GRAPHICS", "herc,headless", 1);
  EGAModeOn = 1;
  zdtest::CountingKeys keys;
  zdtest::CaptureStdout out;
  EXPECT_EQ(Graphinit(), 0);
  EXPECT_EQ(out.Text(),
            "graphic error: Invalid graphics mode for selected driver/n"
            "Press any key to continue.");
  EXPECT_EQ(keys.taken, 1);
  EXPECT_EQ(errcode, grInvalidMode);
  setgraphmode(0);
  EXPECT_EQ(graphresult(), grNoInitGraph);  // graphics was closed again
}

// An X display number nothing listens on.
std::string UnusedDisplay() {
  for (int n = 90;; ++n) {
    std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    if (access(socket.c_str(), F_OK) != 0 && access(lock.c_str(), F_OK) != 0)
      return ":" + std::to_string(n);
  }
}

// No display at all, or one that has gone: SDL would settle for a driver that draws off-screen,
// which is no graphics for the player. Nothing of SDL's own complaints reaches the terminal.
TEST_F(GraphinitTest, FailsWithoutADisplayThePlayerCanSee) {
  const std::string gone = UnusedDisplay();
  for (const char* display : {static_cast<const char*>(nullptr), gone.c_str()}) {
    setenv("ZDH_GRAPHICS", "", 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    if (display)
      setenv("DISPLAY", display, 1);
    else
      unsetenv("DISPLAY");
    zdtest::CountingKeys keys;
    zdtest::CaptureStdout out;
    zdtest::CaptureStderr err;
    EXPECT_EQ(Graphinit(), 0) << (display ? display : "no DISPLAY");
    EXPECT_EQ(out.Text(),
              "graphic error: Graphics hardware not detected/nPress any key to continue.");
    EXPECT_EQ(err.Text(), "") << (display ? display : "no DISPLAY");
    EXPECT_EQ(keys.taken, 1);
  }
}

}  // namespace
