// Graphics start and modes: detection, mode 1, the Hercules card, errors, and SDL2 loaded only
// for a window.
#include <dlfcn.h>

#include <string>
#include <vector>

#include "display.h"

#include "headless.h"

namespace {

using zdtest::HeadlessGraphics;

// The closegraph call ends the graphics the fixture started, so initgraph has to detect the card
// from nothing and write its choice into driver and mode.
TEST_F(HeadlessGraphics, DetectionGivesTheVgaHighMode) {
  closegraph();
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(driver, VGA);
  EXPECT_EQ(mode, VGAHI);
  EXPECT_EQ(getgraphmode(), 2);
  EXPECT_EQ(getmaxx(), 639);
  EXPECT_EQ(getmaxy(), 479);
  EXPECT_EQ(getmaxcolor(), 15);
  // Equal aspect figures mean square pixels: at 640 x 480 a circle needs no correction.
  int xasp, yasp;
  getaspectratio(&xasp, &yasp);
  EXPECT_EQ(xasp, yasp);

  setgraphmode(1);
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(getgraphmode(), 1);
  EXPECT_EQ(getmaxx(), 639);
  EXPECT_EQ(getmaxy(), 349);
  // A refused mode must leave the running one in place, so the height still reads 349, the last
  // row of mode 1.
  setgraphmode(3);
  EXPECT_EQ(graphresult(), grInvalidMode);
  EXPECT_EQ(getmaxy(), 349);
}

TEST_F(HeadlessGraphics, ANewModeStartsClearWithTheDefaults) {
  // Each setting here differs from its default, so one that survived the mode change would show
  // below.
  setcolor(YELLOW);
  setbkcolor(BLUE);
  setviewport(10, 10, 20, 20, 1);
  // Coordinates count from the viewport's corner, so this lights screen pixel (10, 10), the one
  // read back at the end.
  putpixel(0, 0, WHITE);
  setgraphmode(1);
  viewporttype vp;
  getviewsettings(&vp);
  EXPECT_EQ(vp.left, 0);
  EXPECT_EQ(vp.right, 639);
  EXPECT_EQ(vp.bottom, 349);
  EXPECT_EQ(getcolor(), WHITE);
  EXPECT_EQ(getbkcolor(), BLACK);
  EXPECT_EQ(zdtest::ScreenPixel(10, 10), 0);
}

TEST_F(HeadlessGraphics, TheHerculesCardHasNoModeOne) {
  StartGraphics("herc,headless");
  EXPECT_EQ(getgraphmode(), HERCMONOHI);
  EXPECT_EQ(getmaxx(), 719);
  EXPECT_EQ(getmaxy(), 347);
  EXPECT_EQ(getmaxcolor(), 1);
  setgraphmode(1);
  // Reading the result clears it, so the code is kept for both the comparison and its message.
  int code = graphresult();
  EXPECT_EQ(code, grInvalidMode);
  EXPECT_EQ(std::string(grapherrormsg(code)), "Invalid graphics mode for selected driver");
  EXPECT_EQ(graphresult(), grOk);  // reading the result clears it

  closegraph();
  // The card is still the Hercules one after closegraph. Asking for VGA therefore fails, and
  // initgraph puts the error code into driver as well as into the result.
  int driver = VGA, mode = VGAHI;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(driver, grNotDetected);
  EXPECT_EQ(graphresult(), grNotDetected);
}

TEST_F(HeadlessGraphics, CallsBeforeTheStartFail) {
  closegraph();
  setgraphmode(1);
  EXPECT_EQ(graphresult(), grNoInitGraph);
  // The message is looked up from the code alone, so it needs no running graphics.
  EXPECT_EQ(std::string(grapherrormsg(grNotDetected)), "Graphics hardware not detected");
}

TEST_F(HeadlessGraphics, TheLinkedInDriversAndFontRegister) {
  EXPECT_EQ(registerfarbgidriver(EGAVGA_driver_far), VGA);
  EXPECT_EQ(registerfarbgidriver(Herc_driver_far), HERCMONO);
  EXPECT_EQ(registerfarbgifont(small_font_far), SMALL_FONT);
  static const char other[] = "PK";
  // A successful registration returns the driver's number and a failed one a negative code;
  // graphresult then tells which error it was.
  EXPECT_LT(registerfarbgidriver(other), 0);
  EXPECT_EQ(graphresult(), grInvalidDriver);
}

bool SdlLoaded() {
  // RTLD_NOLOAD gives a handle only when the library is already in the process, so asking does not
  // itself load SDL2.
  void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  // Even this handle counts as a reference; without dlclose the check would keep SDL2 resident.
  if (lib) dlclose(lib);
  return lib != nullptr;
}

TEST(GraphicsStart, WithoutADisplayInitgraphReportsNoHardware) {
  setenv("ZDH_GRAPHICS", "", 1);
  // A forced SDL driver could start without a display, so that variable goes along with those for
  // Wayland and X11.
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("DISPLAY");
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(driver, grNotDetected);
  EXPECT_EQ(graphresult(), grNotDetected);
  unsetenv("ZDH_GRAPHICS");
}

TEST(GraphicsWindow, OnlyDriversThatShowTheWindowCount) {
  struct {
    const char* driver;
    // The null case matters because SDL returns null for the current driver's name when video is
    // not started.
    bool shows;
  } cases[] = {{"x11", true}, {"wayland", true}, {"offscreen", false}, {"dummy", false},
               {"kmsdrm", false}, {"evdev", false}, {"", false}, {nullptr, false}};
  for (const auto& c : cases)
    EXPECT_EQ(bgiplat::ShowsThePlayerAWindow(c.driver), c.shows) << (c.driver ? c.driver : "null");
}

// The tighter direction decides: 1920 x 1080 holds 640 three times across but 480 only twice down,
// so the factor is 2. The factor never falls below 1 in these cases, even on a 500 x 400 display
// that cannot hold the frame.
TEST(GraphicsWindow, TheWindowIsTheLargestWholeMultipleThatFits) {
  struct {
    int displayW, displayH, frameW, factor;
  } cases[] = {{1280, 1024, 640, 2}, {1024, 768, 640, 1}, {1920, 1080, 640, 2},
               {2560, 1440, 640, 3}, {3840, 2160, 640, 4}, {1920, 1200, 720, 2},
               {800, 600, 720, 1}, {500, 400, 640, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(bgiplat::WindowFactor(c.displayW, c.displayH, c.frameW), c.factor)
        << c.displayW << "x" << c.displayH << " frame " << c.frameW;
}

// The picture is centred in what the whole multiple leaves over: 350 rows doubled are 700, and
// (960 - 700) / 2 puts the top at 130.
TEST(GraphicsWindow, EveryRowOfTheFrameIsEquallyHighInTheWindow) {
  struct {
    int windowW, windowH, frameW, frameH;
    SDL_Rect picture;
  } cases[] = {
      {640, 480, 640, 480, {0, 0, 640, 480}},
      {1280, 960, 640, 480, {0, 0, 1280, 960}},
      {1280, 960, 640, 350, {0, 130, 1280, 700}},   // letterboxed, each row two high
      {640, 480, 640, 350, {0, 65, 640, 350}},
      {1440, 1080, 720, 348, {0, 192, 1440, 696}},
      {1000, 700, 640, 480, {180, 110, 640, 480}},  // a window resized by the player
      {320, 240, 640, 480, {0, 0, 320, 240}},       // smaller than the frame
  };
  for (const auto& c : cases) {
    SDL_Rect r = bgiplat::PictureIn(c.windowW, c.windowH, c.frameW, c.frameH);
    // SDL_Rect has no equality operator; as vectors the four numbers compare in one step and are
    // printed on failure.
    EXPECT_EQ(std::vector<int>({r.x, r.y, r.w, r.h}),
              std::vector<int>({c.picture.x, c.picture.y, c.picture.w, c.picture.h}))
        << c.windowW << "x" << c.windowH << " frame " << c.frameW << "x" << c.frameH;
    // A window smaller than the frame has to shrink it, so whole multiples are asked for only from
    // the frame's own width upwards.
    if (r.w >= c.frameW) {
      EXPECT_EQ(r.w % c.frameW, 0);
      EXPECT_EQ(r.h % c.frameH, 0);
      EXPECT_EQ(r.w / c.frameW, r.h / c.frameH);
    }
  }
}

TEST(GraphicsStart, HeadlessGraphicsNeverLoadSdl) {
  // A library loaded by an earlier test may still be resident, which would make the final check
  // fail for a reason that is not this test's.
  if (SdlLoaded())
    GTEST_SKIP() << "an earlier test of this process loaded SDL2; CTest runs this alone";
  setenv("ZDH_GRAPHICS", "headless", 1);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), grOk);
  // Drawing is included so that the check covers more than starting and closing.
  line(0, 0, 10, 10);
  closegraph();
  EXPECT_FALSE(SdlLoaded());
  unsetenv("ZDH_GRAPHICS");
}

}  // namespace
