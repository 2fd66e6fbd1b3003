// The palette as the PNG frame shows it: the 16 EGA colours, the background colour shown for
// colour 0, and the monochrome card's black and white.
#include <cstdlib>
#include <string>

#include "headless.h"
#include "pngfile.h"
#include "scratch.h"

namespace {

using zdtest::HeadlessGraphics;

const uint32_t kEga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                           0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55,
                           0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

void DrawColourBars() {
  for (int c = 0; c < 16; ++c) {
    setfillstyle(SOLID_FILL, c);
    bar(c * 10, 0, c * 10 + 9, 9);
  }
}

// The frame that closegraph writes to ZDH_SCREENSHOT.
zdtest::PngImage CloseAndRead(const std::string& path) {
  setenv("ZDH_SCREENSHOT", path.c_str(), 1);
  closegraph();
  unsetenv("ZDH_SCREENSHOT");
  zdtest::PngImage image;
  EXPECT_TRUE(zdtest::ReadPng(path, &image)) << path;
  return image;
}

TEST_F(HeadlessGraphics, TheSixteenColoursAndTheBackground) {
  zdtest::ScratchDir dir;
  DrawColourBars();
  zdtest::PngImage first = CloseAndRead("first.png");
  ASSERT_EQ(first.width, 640);
  ASSERT_EQ(first.height, 480);
  for (int c = 0; c < 16; ++c) EXPECT_EQ(first.At(c * 10 + 5, 5), kEga[c]) << "colour " << c;
  EXPECT_EQ(first.At(300, 300), 0x000000u);

  // A blue background shows where colour 0 is, the drawn bars keep their colours.
  StartGraphics("headless");
  DrawColourBars();
  setbkcolor(BLUE);
  EXPECT_EQ(getbkcolor(), BLUE);
  zdtest::PngImage blue = CloseAndRead("blue.png");
  EXPECT_EQ(blue.At(300, 300), 0x0000AAu);
  EXPECT_EQ(blue.At(5, 5), 0x0000AAu);
  EXPECT_EQ(blue.At(25, 5), kEga[2]);
}

TEST_F(HeadlessGraphics, TheHerculesCardShowsBlackAndWhite) {
  zdtest::ScratchDir dir;
  StartGraphics("herc,headless");
  DrawColourBars();
  setbkcolor(BLUE);  // a monochrome card has no background colour
  zdtest::PngImage mono = CloseAndRead("herc.png");
  ASSERT_EQ(mono.width, 720);
  ASSERT_EQ(mono.height, 348);
  EXPECT_EQ(mono.At(5, 5), 0x000000u);
  for (int c = 1; c < 16; ++c) EXPECT_EQ(mono.At(c * 10 + 5, 5), 0xFFFFFFu) << "colour " << c;
}

TEST_F(HeadlessGraphics, NoScreenshotWithoutAPath) {
  zdtest::ScratchDir dir;
  unsetenv("ZDH_SCREENSHOT");
  DrawColourBars();
  closegraph();
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
