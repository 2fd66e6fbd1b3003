// Graphics start and modes: detection, mode 1, the Hercules card, errors, and SDL2 loaded only
// for a window.
#include <dlfcn.h>

#include <string>

#include "headless.h"

namespace {

using zdtest::HeadlessGraphics;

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
  int xasp, yasp;
  getaspectratio(&xasp, &yasp);
  EXPECT_EQ(xasp, yasp);

  setgraphmode(1);
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(getgraphmode(), 1);
  EXPECT_EQ(getmaxx(), 639);
  EXPECT_EQ(getmaxy(), 349);
  setgraphmode(3);
  EXPECT_EQ(graphresult(), grInvalidMode);
  EXPECT_EQ(getmaxy(), 349);
}

TEST_F(HeadlessGraphics, ANewModeStartsClearWithTheDefaults) {
  setcolor(YELLOW);
  setbkcolor(BLUE);
  setviewport(10, 10, 20, 20, 1);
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
  int code = graphresult();
  EXPECT_EQ(code, grInvalidMode);
  EXPECT_EQ(std::string(grapherrormsg(code)), "Invalid graphics mode for selected driver");
  EXPECT_EQ(graphresult(), grOk);  // reading the result clears it

  closegraph();
  int driver = VGA, mode = VGAHI;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(driver, grNotDetected);
  EXPECT_EQ(graphresult(), grNotDetected);
}

TEST_F(HeadlessGraphics, CallsBeforeTheStartFail) {
  closegraph();
  setgraphmode(1);
  EXPECT_EQ(graphresult(), grNoInitGraph);
  EXPECT_EQ(std::string(grapherrormsg(grNotDetected)), "Graphics hardware not detected");
}

TEST_F(HeadlessGraphics, TheLinkedInDriversAndFontRegister) {
  EXPECT_EQ(registerfarbgidriver(EGAVGA_driver_far), VGA);
  EXPECT_EQ(registerfarbgidriver(Herc_driver_far), HERCMONO);
  EXPECT_EQ(registerfarbgifont(small_font_far), SMALL_FONT);
  static const char other[] = "PK";
  EXPECT_LT(registerfarbgidriver(other), 0);
  EXPECT_EQ(graphresult(), grInvalidDriver);
}

bool SdlLoaded() {
  void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (lib) dlclose(lib);
  return lib != nullptr;
}

TEST(GraphicsStart, WithoutADisplayInitgraphReportsNoHardware) {
  setenv("ZDH_GRAPHICS", "", 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  unsetenv("DISPLAY");
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(driver, grNotDetected);
  EXPECT_EQ(graphresult(), grNotDetected);
  unsetenv("ZDH_GRAPHICS");
}

TEST(GraphicsStart, HeadlessGraphicsNeverLoadSdl) {
  if (SdlLoaded())
    GTEST_SKIP() << "an earlier test of this process loaded SDL2; CTest runs this alone";
  setenv("ZDH_GRAPHICS", "headless", 1);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), grOk);
  line(0, 0, 10, 10);
  closegraph();
  EXPECT_FALSE(SdlLoaded());
  unsetenv("ZDH_GRAPHICS");
}

}  // namespace
