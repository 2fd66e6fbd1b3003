// Text on the headless framebuffer: both fonts' heights, justification, outtext moving the
// position and outtextxy not, text relative to the viewport and clipped at its edge.
#include "headless.h"

namespace {

using zdtest::HeadlessGraphics;
using zdtest::Ink;
using zdtest::Shifted;

struct Font {
  int font, size;
};

class Justification : public HeadlessGraphics, public ::testing::WithParamInterface<Font> {};

// The same text under each justification is the left-and-top picture moved by its box:
// centred by half the width or height, right or bottom by all of it but the last pixel.
TEST_P(Justification, MovesTheTextByItsBox) {
  const Font f = GetParam();
  settextstyle(f.font, HORIZ_DIR, f.size);
  setcolor(WHITE);
  const char* text = "Vega 12";
  const int w = textwidth(text), h = textheight(text);
  settextjustify(LEFT_TEXT, TOP_TEXT);
  outtextxy(200, 200, text);
  const zdtest::Pixels reference = Ink(0, 0, 639, 479);
  ASSERT_FALSE(reference.empty());
  struct {
    int horiz, vert, dx, dy;
  } cases[] = {{CENTER_TEXT, TOP_TEXT, -w / 2, 0},        {RIGHT_TEXT, TOP_TEXT, -w + 1, 0},
               {LEFT_TEXT, CENTER_TEXT, 0, -h / 2},       {LEFT_TEXT, BOTTOM_TEXT, 0, -h + 1},
               {CENTER_TEXT, CENTER_TEXT, -w / 2, -h / 2},
               {RIGHT_TEXT, BOTTOM_TEXT, -w + 1, -h + 1}};
  for (const auto& c : cases) {
    cleardevice();
    settextjustify(c.horiz, c.vert);
    outtextxy(200, 200, text);
    EXPECT_EQ(Ink(0, 0, 639, 479), Shifted(reference, c.dx, c.dy))
        << "justification " << c.horiz << "," << c.vert;
  }
}

INSTANTIATE_TEST_SUITE_P(BothFonts, Justification,
                         ::testing::Values(Font{DEFAULT_FONT, 1}, Font{DEFAULT_FONT, 2},
                                           Font{SMALL_FONT, USER_CHAR_SIZE}));

// The letter T stands in its box: the 8x8 font's inside the 8 rows, the stroked font's
// capital from the box's top to its bottom row, its baseline.
TEST_F(HeadlessGraphics, HeightOfTheLetterTInBothFonts) {
  setcolor(WHITE);
  settextjustify(LEFT_TEXT, TOP_TEXT);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  EXPECT_EQ(textheight("T"), 8);
  EXPECT_EQ(textwidth("T"), 8);
  outtextxy(10, 10, "T");
  for (auto [x, y] : Ink(0, 0, 40, 40)) {
    EXPECT_GE(y, 10);
    EXPECT_LT(y, 18);
  }
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
  EXPECT_EQ(textheight("T"), 24);

  cleardevice();
  settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
  setusercharsize(1, 1, 1, 1);
  const int h = textheight("T");
  EXPECT_EQ(h, 8);
  outtextxy(10, 10, "T");
  int top = 1000, bottom = -1;
  for (auto [x, y] : Ink(0, 0, 40, 40)) {
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  EXPECT_EQ(top, 10);
  EXPECT_EQ(bottom, 10 + h - 1);
  setusercharsize(1, 1, 2, 1);
  EXPECT_EQ(textheight("T"), 2 * h);
  setusercharsize(2, 1, 1, 1);
  EXPECT_EQ(textheight("T"), h);
  setusercharsize(1, 1, 1, 1);
  const int oneX = textwidth("Deneb");
  setusercharsize(2, 1, 1, 1);
  EXPECT_NEAR(textwidth("Deneb"), 2 * oneX, 5);  // each character's advance rounds alone
}

TEST_F(HeadlessGraphics, OuttextMovesThePositionAndOuttextxyDoesNot) {
  setcolor(WHITE);
  for (int font : {DEFAULT_FONT, SMALL_FONT}) {
    cleardevice();
    settextstyle(font, HORIZ_DIR, font == DEFAULT_FONT ? 1 : USER_CHAR_SIZE);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    moveto(10, 20);
    outtext("12+");
    EXPECT_EQ(getx(), 10 + textwidth("12+"));
    EXPECT_EQ(gety(), 20);
    outtext(" 15");
    const zdtest::Pixels twoCalls = Ink(0, 0, 200, 60);
    cleardevice();
    moveto(7, 9);
    outtextxy(10, 20, "12+ 15");
    EXPECT_EQ(Ink(0, 0, 200, 60), twoCalls) << "font " << font;
    EXPECT_EQ(getx(), 7);  // outtextxy left the position alone
    EXPECT_EQ(gety(), 9);
    // Centred text does not move the position.
    settextjustify(CENTER_TEXT, TOP_TEXT);
    moveto(100, 30);
    outtext("More");
    EXPECT_EQ(getx(), 100);
    moverel(5, -3);
    EXPECT_EQ(getx(), 105);
    EXPECT_EQ(gety(), 27);
  }
}

TEST_F(HeadlessGraphics, TextIsPlacedInTheViewportAndClippedAtItsEdge) {
  setcolor(WHITE);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  settextjustify(LEFT_TEXT, TOP_TEXT);
  outtextxy(300, 200, "Click on planet first.");
  const zdtest::Pixels whole = Ink(0, 0, getmaxx(), getmaxy());
  cleardevice();
  setviewport(300, 200, 339, 299, 1);
  outtextxy(0, 0, "Click on planet first.");
  zdtest::Pixels clipped;
  for (auto p : whole)
    if (p.first <= 339) clipped.insert(p);
  EXPECT_EQ(Ink(0, 0, getmaxx(), getmaxy()), clipped);
  EXPECT_LT(clipped.size(), whole.size());
}

TEST_F(HeadlessGraphics, FontsThatAreNotThereAreRefused) {
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
  EXPECT_EQ(graphresult(), grFontNotFound);
  EXPECT_EQ(textheight("T"), 8);  // still the small font at its size 4, which is 1:1
  settextstyle(DEFAULT_FONT, VERT_DIR, 1);
  EXPECT_EQ(graphresult(), grError);
  settextstyle(42, HORIZ_DIR, 1);
  EXPECT_EQ(graphresult(), grInvalidFontNum);
}

}  // namespace
