// The map in a sixel terminal: pictures decoded back with libsixel's decoder, the terminal's
// answers picked out of what it sends, the frame's fit, the keys and mouse reports it sends,
// and graphics started on a pseudo-terminal that answers (or does not) as a terminal would.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sixel/sixel.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "clock.h"
#include "conio.h"
#include "framebuffer.h"
#include "graphics.h"
#include "keys.h"
#include "kittyencode.h"
#include "mousedriver.h"
#include "palette.h"
#include "pictureprotocol.h"
#include "sixelencode.h"
#include "sixelfit.h"
#include "terminalinput.h"
#include "terminalquery.h"
#include "terminalreplies.h"

namespace {

using bgiplat::Framebuffer;

struct Decoded {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB per pixel
};

// The first sixel picture in text, decoded by libsixel.
Decoded Decode(const std::string& text) {
  Decoded d;
  std::string copy = text;
  unsigned char *pixels = nullptr, *palette = nullptr;
  int ncolors = 0;
  if (SIXEL_FAILED(sixel_decode_raw(reinterpret_cast<unsigned char*>(copy.data()),
                                    static_cast<int>(copy.size()), &pixels, &d.width, &d.height,
                                    &palette, &ncolors, nullptr)))
    return d;
  for (int i = 0; i < d.width * d.height; ++i) {
    const unsigned char* c = palette + 3 * pixels[i];
    d.rgb.push_back((uint32_t{c[0]} << 16) | (uint32_t{c[1]} << 8) | c[2]);
  }
  free(pixels);
  free(palette);
  return d;
}

// Sixel colours are percentages: 0xAA comes back as 171.
bool SameColour(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16}) {
    const int x = (a >> shift) & 255, y = (b >> shift) & 255;
    if (std::abs(x - y) > 2) return false;
  }
  return true;
}

// Every colour in bands and in single pixels, so that runs of one and of many are both there.
void Pattern(Framebuffer* fb) {
  for (int y = 0; y < fb->Height(); ++y)
    for (int x = 0; x < fb->Width(); ++x)
      fb->Set(x, y, static_cast<uint8_t>((x / 7 + y / 5 + ((x * 31 + y * 17) % 11 == 0)) % 16));
}

// A part of a frame in every colour, encoded, decoded back and compared with the frame; the
// picture's text goes to check first.
template <typename Encode, typename DecodeText>
void EveryPictureCase(Encode encode, DecodeText decode,
                      void (*check)(const std::string&, std::size_t case_number)) {
  struct Case {
    int frameW, frameH;
    int scale, x, y, w, h;  // in scaled pixels
    bool mono;
  } cases[] = {
      {640, 480, 1, 0, 0, 640, 480, false},   // a whole frame (for kitty, many chunks)
      {640, 350, 2, 0, 0, 1280, 700, false},  // twice as large
      {640, 480, 1, 5, 7, 101, 13, false},    // a part: no multiple of six rows, odd place
      {640, 480, 3, 4, 10, 301, 103, false},  // a part of a frame three times as large
      {720, 348, 1, 0, 0, 720, 348, true},    // the monochrome card
  };
  std::size_t number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frameW << "x" << c.frameH << " scale " << c.scale
                                    << " at " << c.x << "," << c.y);
    Framebuffer fb;
    fb.Resize(c.frameW, c.frameH);
    Pattern(&fb);
    bgiplat::Palette palette;
    palette.Reset(c.mono);
    uint32_t rgb[16];
    for (int i = 0; i < 16; ++i) rgb[i] = palette.Rgb(i);
    const std::string picture = encode(fb, rgb, c.scale, c.x, c.y, c.w, c.h);
    check(picture, number++);
    const Decoded d = decode(picture);
    ASSERT_EQ(d.width, c.w);
    ASSERT_EQ(d.height, c.h);
    bool seen[16] = {};
    int wrong = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const int index = fb.Get((c.x + x) / c.scale, (c.y + y) / c.scale);
        seen[index] = true;
        if (!SameColour(d.rgb[static_cast<std::size_t>(y) * c.w + x], rgb[index]) &&
            wrong++ < 5)
          ADD_FAILURE() << "pixel " << x << "," << y << " colour " << index;
      }
    EXPECT_EQ(wrong, 0);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(seen[i]) << "colour " << i << " not in the case";
  }
}

TEST(SixelPicture, DecodesBackToTheFramePixelForPixelInEveryColour) {
  bgiplat::SixelEncoder encoder;
  EveryPictureCase(
      [&](const Framebuffer& fb, const uint32_t* rgb, int scale, int x, int y, int w, int h) {
        return encoder.Encode(fb, rgb, scale, x, y, w, h);
      },
      Decode,
      // Pixels outside the picture's rows stay as the terminal has them.
      [](const std::string& picture, std::size_t) {
        EXPECT_EQ(picture.compare(0, 8, "\x1bP0;1;0q"), 0) << picture.substr(0, 12);
      });
}

TEST(SixelPicture, EachColourAloneComesBackAsItself) {
  bgiplat::Palette palette;
  palette.Reset(false);
  uint32_t rgb[16];
  for (int i = 0; i < 16; ++i) rgb[i] = palette.Rgb(i);
  bgiplat::SixelEncoder encoder;
  for (int colour = 0; colour < 16; ++colour) {
    Framebuffer fb;
    fb.Resize(64, 20);
    fb.Fill(0, 0, 63, 19, static_cast<uint8_t>(colour));
    const Decoded d = Decode(encoder.Encode(fb, rgb, 1, 0, 0, 64, 20));
    ASSERT_EQ(d.rgb.size(), 64u * 20u) << colour;
    for (uint32_t got : d.rgb) ASSERT_TRUE(SameColour(got, bgiplat::EgaRgb(colour))) << colour;
  }
}

// ---- kitty's graphics protocol

std::string FromBase64(const std::string& text) {
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char* at = c ? std::strchr(digits, c) : nullptr;
    if (!at) break;  // "=" ends it
    bits = (bits << 6) | static_cast<unsigned>(at - digits);
    if ((count += 6) >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 255);
    }
  }
  return out;
}

// The first kitty picture from position from on, its keys ("a=T,f=100,...") and the cursor
// position it was sent to: its chunks joined, base64 undone, the PNG read by libpng.
Decoded DecodeKitty(const std::string& text, std::size_t from, std::string* keys,
                    std::string* place) {
  Decoded d;
  std::size_t at = text.find("\x1b_Ga=T", from);
  if (at == std::string::npos) return d;
  const std::size_t move = text.rfind("\x1b[", at);
  if (place && move != std::string::npos) *place = text.substr(move, at - move);
  std::string payload;
  for (bool first = true;; first = false) {
    if (text.compare(at, 3, "\x1b_G") != 0) return Decoded{};
    const std::size_t semicolon = text.find(';', at);
    const std::size_t end = text.find("\x1b\\", at);
    if (semicolon == std::string::npos || end == std::string::npos || semicolon > end)
      return Decoded{};
    const std::string k = text.substr(at + 3, semicolon - at - 3);
    if (first) *keys = k;
    else if (k != "m=0" && k != "m=1") return Decoded{};  // later chunks carry m alone
    payload += text.substr(semicolon + 1, end - semicolon - 1);
    if (payload.size() % 4 != 0 && k.find("m=1") != std::string::npos) return Decoded{};
    at = end + 2;
    if (k.find("m=1") == std::string::npos) break;
  }
  const std::string packed = FromBase64(payload);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, packed.data(), packed.size())) return Decoded{};
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return Decoded{};
  d.width = static_cast<int>(image.width);
  d.height = static_cast<int>(image.height);
  for (std::size_t i = 0; i < pixels.size(); i += 3)
    d.rgb.push_back((uint32_t{pixels[i]} << 16) | (uint32_t{pixels[i + 1]} << 8) | pixels[i + 2]);
  return d;
}

TEST(KittyPicture, DecodesBackToTheFramePixelForPixelInEveryColour) {
  bgiplat::KittyEncoder encoder;
  EveryPictureCase(
      [&](const Framebuffer& fb, const uint32_t* rgb, int scale, int x, int y, int w, int h) {
        return encoder.Encode(fb, rgb, scale, x, y, w, h);
      },
      [](const std::string& picture) {
        std::string keys;
        return DecodeKitty(picture, 0, &keys, nullptr);
      },
      // A PNG, the cursor left where it is, no answers; each picture above the last.
      [](const std::string& picture, std::size_t number) {
        std::string keys;
        DecodeKitty(picture, 0, &keys, nullptr);
        for (const char* k : {"a=T", "f=100", "C=1", "q=2"})
          EXPECT_NE(("," + keys + ",").find(std::string(",") + k + ","), std::string::npos)
              << k << " in " << keys;
        const std::string id = std::to_string(number + 1);
        EXPECT_NE(("," + keys + ",").find(",i=" + id + ",z=" + id + ","), std::string::npos)
            << keys;
      });
  EXPECT_EQ(encoder.Pictures(), 5);
  EXPECT_EQ(encoder.DeleteAll(), "\x1b_Ga=d,d=A,q=2\x1b\\");
  EXPECT_EQ(encoder.Pictures(), 0);
}

// Kitty's pictures at twice the frame's size: the frame's own pixels, which the terminal
// enlarges over whole cells where that is exact (else every pixel sent twice as large), and
// the picture placed at its cell.
TEST(KittyPicture, TwiceAsLargeTheTerminalEnlargesTheFramesOwnPixelsWhereCellsAllowIt) {
  Framebuffer fb;
  fb.Resize(640, 480);
  Pattern(&fb);
  bgiplat::Palette palette;
  palette.Reset(false);
  uint32_t rgb[16];
  for (int i = 0; i < 16; ++i) rgb[i] = palette.Rgb(i);
  struct Case {
    const char* name;
    int cellW, cellH;
    int x, y, w, h;                  // the scaled pixels asked for
    int sentX, sentY, sentW, sentH;  // the frame pixels sent (0 wide: sent twice as large)
    const char* cells;               // the cells they cover
  } cases[] = {
      {"the whole frame in cells of 8 x 16", 8, 16, 0, 0, 1280, 960, 0, 0, 640, 480,
       "c=160,r=60"},
      {"a part, to the next cell's edge", 7, 15, 14, 30, 21, 15, 7, 15, 14, 15, "c=4,r=2"},
      {"cells of 6 x 13 do not end on the frame's edge", 6, 13, 0, 0, 1280, 960, 0, 0, 0, 0, ""},
      {"a part that starts between two frame pixels", 7, 15, 7, 15, 14, 15, 0, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto kitty = bgiplat::KittyPictures();
    kitty->Scale(2, c.cellW, c.cellH);
    EXPECT_EQ(kitty->Place(3, 5), "\x1b[5;3H");
    const std::string picture = kitty->Encode(fb, rgb, c.x, c.y, c.w, c.h);
    std::string keys;
    const Decoded d = DecodeKitty(picture, 0, &keys, nullptr);
    const bool enlarged = c.sentW > 0;
    const int scale = enlarged ? 1 : 2;
    const int x0 = enlarged ? c.sentX : c.x, y0 = enlarged ? c.sentY : c.y;
    ASSERT_EQ(d.width, enlarged ? c.sentW : c.w);
    ASSERT_EQ(d.height, enlarged ? c.sentH : c.h);
    const std::string listed = "," + keys + ",";
    if (enlarged)
      EXPECT_NE(listed.find(std::string(",") + c.cells + ","), std::string::npos) << keys;
    else
      EXPECT_EQ(listed.find(",c="), std::string::npos) << keys;
    int wrong = 0;
    for (int y = 0; y < d.height; ++y)
      for (int x = 0; x < d.width; ++x)
        if (!SameColour(d.rgb[static_cast<std::size_t>(y) * d.width + x],
                        rgb[fb.Get((x0 + x) / scale, (y0 + y) / scale)]) &&
            wrong++ < 5)
          ADD_FAILURE() << "pixel " << x << "," << y;
    EXPECT_EQ(wrong, 0);
  }
}

// Sixel pictures are sent as large as they are shown, and nothing clears them but the text.
TEST(SixelPicture, ThroughTheProtocolEveryPixelGoesAtTheFramesScale) {
  Framebuffer fb;
  fb.Resize(64, 20);
  Pattern(&fb);
  bgiplat::Palette palette;
  palette.Reset(false);
  uint32_t rgb[16];
  for (int i = 0; i < 16; ++i) rgb[i] = palette.Rgb(i);
  auto sixel = bgiplat::SixelPictures();
  sixel->Scale(2, 6, 13);
  const Decoded d = Decode(sixel->Encode(fb, rgb, 0, 0, 128, 40));
  EXPECT_EQ(d.width, 128);
  EXPECT_EQ(d.height, 40);
  EXPECT_EQ(sixel->Clear(), "");
  EXPECT_FALSE(sixel->Crowded());
}

// ---- the terminal's answers

// What xterm -ti vt340 answers, 120 x 45 cells of 6 x 13.
const char kXtermAnswers[] =
    "\x1b[?1;0;1024S\x1b[?2;0;720;585S\x1b[?1016;2$y\x1b[?63;1;2;4;6;9;15;16;22;28c";

TEST(TerminalAnswers, ArePickedOutAndTheKeysBetweenThemKept) {
  struct Case {
    const char* name;
    std::string bytes;
    bool attributes, sixel;
    int registers, areaW, areaH, textW, cellH, pixelMouse;
    std::string kept;
    bool locator = false, kitty = false;
  } cases[] = {
      {"xterm", kXtermAnswers, true, true, 1024, 720, 585, 0, 0, 2, ""},
      {"keys around and between",
       std::string("a\x1b[A") + "\x1b[?1;0;256S" + "\r\x1b" + "[6~" + "\x1b[?63;4c" + "q\x1b",
       true, true, 256, 0, 0, 0, 0, 0, std::string("a\x1b[A\r\x1b[6~q\x1b")},
      {"no sixel", "\x1b[?62;1;6;22c", true, false, 0, 0, 0, 0, 0, 0, ""},
      {"a class alone is no list", "\x1b[?4c", true, false, 0, 0, 0, 0, 0, 0, ""},
      {"window reports and a refused item",
       "\x1b[4;585;720t\x1b[6;13;6t\x1b[?2;3;0S\x1b[?1016;0$y\x1b[?65;4c", true, true, 0, 0, 0,
       720, 13, 0, ""},
      {"nothing but keys", "hello\x1b[<0;3;4M", false, false, 0, 0, 0, 0, 0, 0,
       "hello\x1b[<0;3;4M"},
      // mlterm 3.9: no pixel mode, a refused item, the locator where the pointer stands.
      {"mlterm",
       "\x1b[?1;0;1024S\x1b[?1;3;0S\x1b[4;456;800t\x1b[6;19;10t\x1b[?1016;0$y"
       "\x1b[1;0;76;108;1&w\x1b[?63;1;2;3;4;6;7;15;18;22;29c",
       true, true, 1024, 0, 0, 800, 19, 0, "", true, false},
      {"no locator", "\x1b[0&w\x1b[?63;4c", true, true, 0, 0, 0, 0, 0, 0, "", false, false},
      // kitty 0.26: no sixel, its graphics query answered, a key typed between.
      {"kitty",
       "\x1b[4;396;639t\x1b[6;18;9t\x1b[?1016;2$yk\x1b_Gi=31;OK\x1b\\\x1b[?62;c", true, false,
       0, 0, 0, 639, 18, 2, "k", false, true},
      {"kitty's query refused", "\x1b_Gi=31;EINVAL:unknown format\x1b\\\x1b[?62;c", true,
       false, 0, 0, 0, 0, 0, 0, "", false, false},
      {"another program command is kept", "\x1b_Gi=7;OK\x1b\\\x1b_x\x1b[?62;c", true, false, 0,
       0, 0, 0, 0, 0, "\x1b_Gi=7;OK\x1b\\\x1b_x", false, false},
  };
  for (const Case& c : cases) {
    for (bool byteByByte : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (byteByByte ? ", byte by byte" : ""));
      bgiplat::TerminalAnswers a;
      bgiplat::ReplyScanner scanner(&a);
      if (byteByByte)
        for (char ch : c.bytes) scanner.Feed(&ch, 1);
      else
        scanner.Feed(c.bytes.data(), c.bytes.size());
      scanner.Finish();
      EXPECT_EQ(a.attributes, c.attributes);
      EXPECT_EQ(a.sixel, c.sixel);
      EXPECT_EQ(a.colorRegisters, c.registers);
      EXPECT_EQ(a.areaWidth, c.areaW);
      EXPECT_EQ(a.areaHeight, c.areaH);
      EXPECT_EQ(a.textWidth, c.textW);
      EXPECT_EQ(a.cellHeight, c.cellH);
      EXPECT_EQ(a.pixelMouse, c.pixelMouse);
      EXPECT_EQ(a.pixelLocator, c.locator);
      EXPECT_EQ(a.kittyGraphics, c.kitty);
      EXPECT_EQ(scanner.Kept(), c.kept);
    }
  }
}

// A pseudo-terminal: the program's side and the terminal's.
struct Pty {
  int master = -1, slave = -1;
  Pty() {
    EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios t;
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
  }
  ~Pty() {
    close(master);
    close(slave);
  }
  std::string Drain() {
    std::string out;
    char buf[4096];
    struct pollfd p{master, POLLIN, 0};
    while (poll(&p, 1, 0) > 0) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
  }
  void Send(const std::string& s) { ASSERT_EQ(write(master, s.data(), s.size()), ssize_t(s.size())); }
};

TEST(TerminalQuestions, AnsweredEndAtTheAttributesAndKeepTheTypedKeys) {
  dosplat::VirtualClock clock;
  dosplat::InstallClock(&clock);
  Pty pty;
  // The terminal has answered (and the player typed) by the time the program reads.
  pty.Send(std::string("v") + kXtermAnswers + "\x1b[B");
  bgiplat::TerminalAnswers a;
  std::string typed;
  EXPECT_TRUE(bgiplat::AskTerminal(pty.slave, pty.slave, 1000, &a, &typed));
  EXPECT_EQ(pty.Drain(), bgiplat::kTerminalQuestions);
  EXPECT_TRUE(a.sixel);
  EXPECT_EQ(a.areaWidth, 720);
  EXPECT_EQ(a.pixelMouse, 2);
  EXPECT_EQ(typed, "v\x1b[B");
  EXPECT_LT(clock.Millis(), 1000u);
  dosplat::InstallClock(nullptr);
}

TEST(TerminalQuestions, UnansweredEndAtTheShortTimeOutAndKeepTheTypedKeys) {
  dosplat::VirtualClock clock;
  dosplat::InstallClock(&clock);
  Pty pty;
  pty.Send("ab\x1b");
  bgiplat::TerminalAnswers a;
  std::string typed;
  EXPECT_FALSE(bgiplat::AskTerminal(pty.slave, pty.slave, 300, &a, &typed));
  EXPECT_FALSE(a.sixel);
  EXPECT_EQ(typed, "ab\x1b");
  EXPECT_GE(clock.Millis(), 300u);
  EXPECT_LT(clock.Millis(), 320u);
  dosplat::InstallClock(nullptr);
}

// ---- the fit

TEST(SixelFitTest, WholeFactorsCellsAndTheSizeATerminalNeeds) {
  struct Case {
    const char* name;
    bgiplat::TerminalAnswers a;
    bgiplat::WindowSize w;
    int frameW, frameH;
    bool known;
    int scale, cellW, cellH, needCols, needRows;
  } cases[] = {
      // xterm's 80 x 24 cells of 6 x 13 (the kernel's size counts a border of 2).
      {"80x24", {.areaWidth = 480, .areaHeight = 312}, {80, 24, 484, 316}, 640, 480, true, 0,
       6, 13, 107, 38},
      {"110x40", {.areaWidth = 660, .areaHeight = 520}, {110, 40, 664, 524}, 640, 480, true, 1,
       6, 13, 107, 38},
      // One row short: the line after the picture would scroll it.
      {"107x37", {.areaWidth = 642, .areaHeight = 481}, {107, 37, 646, 485}, 640, 480, true, 0,
       6, 13, 107, 38},
      {"twice", {}, {220, 80, 1320, 1040}, 640, 350, true, 2, 6, 13, 107, 28},
      {"limited by the largest picture", {.areaWidth = 1000, .areaHeight = 1000},
       {240, 90, 1440, 1170}, 640, 480, true, 1, 6, 13, 107, 38},
      {"cell told", {.textWidth = 2000, .textHeight = 2000, .cellWidth = 10, .cellHeight = 20},
       {100, 40, 0, 0}, 640, 480, true, 1, 10, 20, 64, 25},
      {"text area told", {.textWidth = 1000, .textHeight = 500}, {100, 25, 0, 0}, 720, 348,
       true, 1, 10, 20, 72, 19},
      {"nothing told", {}, {80, 24, 0, 0}, 640, 480, false, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bgiplat::SixelFit fit = bgiplat::FitFrame(c.a, c.w, c.frameW, c.frameH);
    EXPECT_EQ(fit.known, c.known);
    EXPECT_EQ(fit.scale, c.scale);
    EXPECT_EQ(fit.cellWidth, c.cellW);
    EXPECT_EQ(fit.cellHeight, c.cellH);
    EXPECT_EQ(fit.neededColumns, c.needCols);
    EXPECT_EQ(fit.neededRows, c.needRows);
  }
}

// ---- keys and mouse reports

TEST(TerminalInputTest, KeysAndMouseReports) {
  struct Case {
    const char* name;
    std::vector<std::string> feeds;  // each a read of its own, 10 ms apart
    std::vector<int> keys;
    std::string mouse;  // "button press/release motion column row" per report
  } cases[] = {
      {"letters and Enter", {"fP\r"}, {'f', 'P', 13}, ""},
      {"arrows, function keys, Backspace", {"\x1b[A\x1bOB\x1b[6~\x7f"},
       {0, doskey::Up, 0, doskey::Down, 0, doskey::PgDn, 8}, ""},
      {"a sequence split between reads", {"\x1b", "[", "1", "~"}, {0, doskey::Home}, ""},
      {"press and release", {"\x1b[<0;120;328M\x1b[<0;121;329m"}, {},
       "0 P 120 328;0 R 121 329;"},
      {"right button, motion, wheel", {"\x1b[<2;5;6M\x1b[<34;7;8M\x1b[<64;1;1M\x1b[<2;5;6m"}, {},
       "2 P 5 6;2 PM 7 8;2 R 5 6;"},
      {"a report between keys", {"i\x1b[<0;1;1", "M", "p"}, {'i', 'p'}, "0 P 1 1;"},
      {"an unknown sequence is dropped", {"\x1b[99zx"}, {'x'}, ""},
      {"Alt and a letter is no key", {"\x1b" "xy"}, {'y'}, ""},
      // The DEC locator's reports, in pixels (mlterm counts them from 0, -1 at its border).
      {"locator presses and releases",
       {"\x1b[2;1;18;9;1&w\x1b[3;1;19;10;1&w\x1b[6;4;-1;-1;1&w\x1b[7;4;0;0;1&w\x1b[1;0;5;5;1&w"},
       {},
       "0 P 9 18 px;0 R 10 19 px;2 P -1 -1 px;2 R 0 0 px;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bgiplat::TerminalInput in;
    uint64_t now = 0;
    for (const std::string& f : c.feeds) {
      in.Feed(f.data(), f.size(), now);
      now += 10;
      in.Expire(now);
    }
    EXPECT_FALSE(in.Waiting());
    EXPECT_EQ(std::vector<int>(in.keys.begin(), in.keys.end()), c.keys);
    std::string mouse;
    for (const auto& r : in.mouse)
      mouse += std::to_string(r.button) + (r.press ? " P" : " R") + (r.motion ? "M " : " ") +
               std::to_string(r.column) + " " + std::to_string(r.row) + (r.pixels ? " px" : "") +
               ";";
    EXPECT_EQ(mouse, c.mouse);
  }
}

TEST(TerminalInputTest, EscAloneIsTheKeyAfterItsGap) {
  bgiplat::TerminalInput in;
  in.Feed("\x1b", 1, 100);
  EXPECT_FALSE(in.Expire(100 + bgiplat::TerminalInput::kEscGapMs - 1));
  EXPECT_TRUE(in.keys.empty());
  EXPECT_TRUE(in.Waiting());
  EXPECT_TRUE(in.Expire(100 + bgiplat::TerminalInput::kEscGapMs));
  EXPECT_EQ(std::vector<int>(in.keys.begin(), in.keys.end()), std::vector<int>{27});
  in.Feed("\x1b\x1b", 2, 200);  // the first of two is Esc at once
  in.Expire(300);
  EXPECT_EQ(in.keys.size(), 3u);
}

// ---- graphics started in a terminal that the test plays

// The child's side: graphics start on the pseudo-terminal; what it saw goes down the report pipe.
using ChildBody = std::string (*)();

struct Terminal {
  pid_t pid = -1;
  int master = -1;
  int report = -1;
  std::string seen;  // everything the child wrote to its terminal

  Terminal(ChildBody body, int columns, int rows, int width, int height,
           const std::string& typedFirst) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    struct winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns),
                      static_cast<unsigned short>(width), static_cast<unsigned short>(height)};
    pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
      close(fds[0]);
      // Keys typed before graphics start are waiting when it asks; the console's keyboard
      // has the terminal in its raw mode, as in the planner.
      dosplat::KeyWaitFd();
      struct pollfd p{STDIN_FILENO, POLLIN, 0};
      if (!typedFirst.empty()) poll(&p, 1, 10000);
      std::string out = body();
      (void)!write(fds[1], out.data(), out.size());
      _exit(0);
    }
    close(fds[1]);
    report = fds[0];
    if (!typedFirst.empty()) Send(typedFirst);
  }
  ~Terminal() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    close(master);
    close(report);
  }
  void Send(const std::string& s) { (void)!write(master, s.data(), s.size()); }
  // Reads what the child writes until text has come after position from; false at the time-out.
  bool WaitFor(const std::string& text, std::size_t from = 0) {
    for (int i = 0; i < 1000; ++i) {
      if (seen.find(text, from) != std::string::npos) return true;
      struct pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 10) > 0) {
        char buf[8192];
        ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) return seen.find(text, from) != std::string::npos;
        seen.append(buf, static_cast<std::size_t>(n));
      }
    }
    return false;
  }
  // The child's report once it has ended.
  std::string Report() {
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(report, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return out;
  }
};

std::string Terminal_Modes() {
  termios t;
  tcgetattr(STDIN_FILENO, &t);
  return std::to_string(t.c_lflag & (ICANON | ECHO));
}

// Graphics start that fails: the result, the size needed, the key typed meanwhile, and whether
// the terminal's modes came back.
std::string FailedStart() {
  setenv("ZDH_GRAPHICS", "sixel", 1);
  const std::string modes = Terminal_Modes();
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  const int result = graphresult();
  int columns = 0, rows = 0;
  terminalneeds(&columns, &rows);
  const int key = getch();
  return std::to_string(result) + " " + std::to_string(columns) + "x" + std::to_string(rows) +
         " key " + std::to_string(key) + (Terminal_Modes() == modes ? " modes kept" : " modes lost");
}

// The same on the virtual clock, with the time the questions waited.
std::string UnansweredStart() {
  static dosplat::VirtualClock clock;
  dosplat::InstallClock(&clock);
  std::string out = FailedStart();
  return out + " waited " + std::to_string(clock.Millis());
}

TEST(SixelStart, FailsAsTheTerminalAnswersAndKeepsTheKeysTypedMeanwhile) {
  struct Case {
    const char* name;
    int columns, rows, width, height;
    std::string answers;  // empty: the terminal says nothing
    std::string report;
  } cases[] = {
      {"xterm at 80 x 24", 80, 24, 484, 316,
       "\x1b[?1;0;1024S\x1b[?2;0;480;312S\x1b[?1016;2$y\x1b[?63;1;2;4;6;9;15;16;22;28c",
       "-19 107x38 key 107 modes kept"},
      {"no sixel", 80, 24, 484, 316, "\x1b[?62;1;6;22c", "-2 0x0 key 107 modes kept"},
      {"too few colour registers", 200, 60, 1200, 780, "\x1b[?1;0;4S\x1b[?63;4c",
       "-2 0x0 key 107 modes kept"},
      {"no size told", 0, 0, 0, 0, "\x1b[?63;4c", "-2 0x0 key 107 modes kept"},
      // Nothing answers: the questions give up after a second of the (virtual) clock.
      {"no answer", 200, 60, 1200, 780, "", "-2 0x0 key 107 modes kept waited 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The answers are there by the time the program reads (on a busy machine it might
    // otherwise give up waiting before the test has answered).
    Terminal t(c.answers.empty() ? UnansweredStart : FailedStart, c.columns, c.rows, c.width,
               c.height, "k" + c.answers);
    ASSERT_TRUE(t.WaitFor("\x1b[c")) << "no questions";
    EXPECT_EQ(t.Report(), c.report);
    t.WaitFor("\x1bP");
    EXPECT_EQ(t.seen.find("\x1bP"), std::string::npos) << "a picture was sent";
  }
}

// The first sixel picture from position from on, and the cursor position it was sent to.
std::string PictureAfter(const std::string& text, std::size_t from, std::string* place) {
  const std::size_t start = text.find("\x1bP", from);
  if (start == std::string::npos) return {};
  const std::size_t end = text.find("\x1b\\", start);
  if (end == std::string::npos) return {};
  const std::size_t move = text.rfind("\x1b[", start);
  if (place && move != std::string::npos) *place = text.substr(move, start - move);
  return text.substr(start, end + 2 - start);
}

// The first picture from position from on, sixel or kitty's, decoded, and where it was sent.
Decoded PictureAt(const std::string& text, std::size_t from, std::string* place) {
  const std::size_t sixel = text.find("\x1bP", from), kitty = text.find("\x1b_Ga=T", from);
  std::string keys;
  if (kitty < sixel) return DecodeKitty(text, from, &keys, place);
  return Decode(PictureAfter(text, from, place));
}

// Graphics started as ZDH_GRAPHICS says; false when they did not start.
bool StartGraphics(const char* graphics) {
  setenv("ZDH_GRAPHICS", graphics, 1);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  return graphresult() == grOk;
}

// Graphics shown in the terminal: a bar, keys, a click, a second bar, Esc.
std::string ShownMap() {
  const std::string modes = Terminal_Modes();
  if (!StartGraphics(std::getenv("ZDH_TEST_GRAPHICS"))) return "no graphics";
  if (*std::getenv("ZDH_TEST_EGA")) setgraphmode(VGAMED);
  MouseRegs r;
  r.ax = 0;
  MouseInterrupt(r);  // the mouse driver takes the terminal's pointer
  setfillstyle(SOLID_FILL, LIGHTRED);
  bar(10, 10, 100, 50);
  std::string out = "keys";
  for (int key; (key = getch()) != 'q';) out += " " + std::to_string(key);
  r = MouseRegs{};
  r.ax = 6;
  r.bx = 0;
  MouseInterrupt(r);
  out += " releases " + std::to_string(r.bx) + " at " + std::to_string(r.cx) + "," +
         std::to_string(r.dx);
  setfillstyle(SOLID_FILL, YELLOW);
  bar(300, 300, 310, 305);
  out += " then " + std::to_string(getch());
  closegraph();
  out += Terminal_Modes() == modes ? " modes kept" : " modes lost";
  return out;
}

TEST(SixelStart, ShowsTheFrameSendsOnlyWhatChangedAndTakesKeysAndClicks) {
  struct Case {
    const char* name;
    const char* ega;  // the 640 x 350 mode set after the start
    std::string answers;
    std::string click;  // a left press and release
    const char* graphics;  // ZDH_GRAPHICS
    const char* mouseOn;   // what turns the mouse reports on
    const char* mouseOff;  // and what turns them off at the end
    bool kitty;            // pictures in kitty's protocol
    int height;
    const char* report;
  } cases[] = {
      // A click at pixel 61,31 of the terminal (both count from 1): frame pixel 60,30.
      {"mouse in pixels", "", "\x1b[?1;0;256S\x1b[?2;0;660;520S\x1b[?1016;2$y\x1b[?63;1;2;4c",
       "\x1b[<0;61;31M\x1b[<0;61;31m", "sixel", "\x1b[?1000h\x1b[?1006h\x1b[?1016h",
       "\x1b[?1016l\x1b[?1006l\x1b[?1000l", false, 480,
       "keys 107 106 releases 1 at 60,30 then 27 modes kept"},
      // Mouse reports in cells: cell 11,3 is pixels 60 to 65, 26 to 38; its middle 63,32.
      {"mouse in cells, 640 x 350", "1", "\x1b[?63;1;2;4c", "\x1b[<0;11;3M\x1b[<0;11;3m",
       "sixel", "\x1b[?1000h\x1b[?1006h", "\x1b[?1016l\x1b[?1006l\x1b[?1000l", false,
       350, "keys 107 106 releases 1 at 63,32 then 27 modes kept"},
      // mlterm: SGR reports in cells, the DEC locator's in pixels: the locator alone.
      {"the locator in pixels", "", "\x1b[?1016;0$y\x1b[1;0;1;1;1&w\x1b[?63;1;2;3;4c",
       "\x1b[2;1;31;61;1&w\x1b[3;1;31;61;1&w", "", "\x1b[1;1'z\x1b[1;3'{",
       "\x1b[0'z\x1b[?1016l\x1b[?1006l\x1b[?1000l", false, 480,
       "keys 107 106 releases 1 at 60,30 then 27 modes kept"},
      // kitty: no sixel, its graphics query answered; its pictures deleted at the end.
      {"kitty's protocol", "",
       "\x1b[6;13;6t\x1b[?1016;2$y\x1b_Gi=31;OK\x1b\\\x1b[?62;c", "\x1b[<0;61;31M\x1b[<0;61;31m",
       "", "\x1b[?1000h\x1b[?1006h\x1b[?1016h",
       "\x1b_Ga=d,d=A,q=2\x1b\\\x1b[?1016l\x1b[?1006l\x1b[?1000l", true, 480,
       "keys 107 106 releases 1 at 60,30 then 27 modes kept"},
      // Asked for: kitty's protocol, though the terminal answered sixel and not kitty's query.
      {"kitty's protocol asked for", "", "\x1b[?63;1;2;4c", "\x1b[<0;11;3M\x1b[<0;11;3m",
       "kitty", "\x1b[?1000h\x1b[?1006h",
       "\x1b_Ga=d,d=A,q=2\x1b\\\x1b[?1016l\x1b[?1006l\x1b[?1000l", true, 480,
       "keys 107 106 releases 1 at 63,32 then 27 modes kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("ZDH_TEST_EGA", c.ega, 1);
    setenv("ZDH_TEST_GRAPHICS", c.graphics, 1);
    const char* start = c.kitty ? "\x1b_Ga=T" : "\x1bP";
    // 110 x 40 cells of 6 x 13.
    Terminal t(ShownMap, 110, 40, 664, 524, "k" + c.answers + "j");
    ASSERT_TRUE(t.WaitFor("\x1b[c")) << "no questions";
    ASSERT_TRUE(t.WaitFor(start)) << "no picture";
    ASSERT_TRUE(t.WaitFor(c.kitty ? "m=0;" : "\x1b\\", t.seen.find(start))) << "no end";
    ASSERT_TRUE(t.WaitFor("\x1b\\", t.seen.rfind(c.kitty ? "m=0;" : "\x1bP")));
    const std::size_t taken = t.seen.find("\x1b[?1049h");
    ASSERT_NE(taken, std::string::npos);
    EXPECT_EQ(t.seen.find(c.mouseOn, taken), t.seen.find("\x1b[2J", taken) + 4) << "mouse on";
    // Only the mouse modes asked for.
    for (const char* mode : {"\x1b[?1000h", "\x1b[?1016h", "\x1b[1;1'z"})
      EXPECT_EQ(t.seen.find(mode, taken) == std::string::npos,
                std::strstr(c.mouseOn, mode) == nullptr)
          << mode + 1;
    std::string place;
    const Decoded frame = PictureAt(t.seen, 0, &place);
    EXPECT_EQ(place, "\x1b[1;1H");
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, c.height);
    EXPECT_TRUE(SameColour(frame.rgb[30 * 640 + 50], 0xFF5555));
    EXPECT_TRUE(SameColour(frame.rgb[60 * 640 + 50], 0x000000));
    const std::size_t before = t.seen.size();
    t.Send(c.click + "q");
    ASSERT_TRUE(t.WaitFor("\x1b\\", before)) << "no second picture";
    // The yellow bar alone, from the cell that holds its top left corner: cell row 24
    // (pixels 299 to 311), column 51 (pixels 300 to 305).
    const Decoded part = PictureAt(t.seen, before, &place);
    EXPECT_EQ(place, "\x1b[24;51H");
    ASSERT_EQ(part.width, 11);
    ASSERT_EQ(part.height, 7);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 11; ++x)
        EXPECT_TRUE(SameColour(part.rgb[y * 11 + x], y == 0 ? 0x000000 : 0xFFFF55))
            << x << "," << y;
    t.Send("\x1b");
    EXPECT_EQ(t.Report(), c.report);
    t.WaitFor("\x1b[?1049l", before);
    // The terminal cleared and handed back: mouse reports off, the normal screen again.
    const std::size_t end = t.seen.rfind(c.mouseOff);
    ASSERT_NE(end, std::string::npos);
    EXPECT_NE(t.seen.find("\x1b[?25h", end), std::string::npos);
    EXPECT_NE(t.seen.find("\x1b[2J", end), std::string::npos);
    EXPECT_NE(t.seen.find("\x1b[?1049l", end), std::string::npos);
  }
  unsetenv("ZDH_TEST_EGA");
  unsetenv("ZDH_TEST_GRAPHICS");
}

// A map run whose terminal is resized: a key d draws, q ends it.
std::string ResizedMap() {
  if (!StartGraphics("sixel")) return "no graphics";
  setfillstyle(SOLID_FILL, LIGHTRED);
  bar(10, 10, 100, 50);
  std::string out = "keys";
  for (int key; (key = getch()) != 'q';) {
    out += " " + std::to_string(key);
    setfillstyle(SOLID_FILL, YELLOW);
    if (key == 'd') bar(300, 300, 310, 305);
  }
  closegraph();
  return out;
}

void Resize(int master, int columns, int rows) {
  // xterm's cells of 6 x 13 and its border of 2.
  struct winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns),
                    static_cast<unsigned short>(columns * 6 + 4),
                    static_cast<unsigned short>(rows * 13 + 4)};
  ASSERT_EQ(ioctl(master, TIOCSWINSZ, &ws), 0);
}

TEST(SixelStart, AResizeFitsTheFrameAgainOrSaysHowLargeTheTerminalMustBe) {
  Terminal t(ResizedMap, 110, 40, 664, 524, "\x1b[?63;1;2;4c");
  ASSERT_TRUE(t.WaitFor("\x1bP")) << "no picture";
  ASSERT_TRUE(t.WaitFor("\x1b\\", t.seen.find("\x1bP")));
  // Smaller than the frame: a line says so, and drawing sends nothing.
  std::size_t at = t.seen.size();
  Resize(t.master, 80, 24);
  ASSERT_TRUE(t.WaitFor("The picture needs a terminal of 107 columns and 38 rows.", at));
  at = t.seen.size();
  t.Send("d");
  // Twice the frame fits: it is shown whole, twice as large, the bar drawn meanwhile in it.
  Resize(t.master, 220, 80);
  ASSERT_TRUE(t.WaitFor("\x1b[2J", at));
  ASSERT_TRUE(t.WaitFor("\x1bP", at)) << "no picture after the resize";
  ASSERT_TRUE(t.WaitFor("\x1b\\", t.seen.find("\x1bP", at)));
  EXPECT_EQ(t.seen.find("\x1bP", at), t.seen.find("\x1bP", t.seen.find("\x1b[2J", at)));
  std::string place;
  const Decoded frame = Decode(PictureAfter(t.seen, at, &place));
  EXPECT_EQ(place, "\x1b[1;1H");
  ASSERT_EQ(frame.width, 1280);
  ASSERT_EQ(frame.height, 960);
  EXPECT_TRUE(SameColour(frame.rgb[60 * 1280 + 100], 0xFF5555));
  EXPECT_TRUE(SameColour(frame.rgb[604 * 1280 + 604], 0xFFFF55));
  // And back to the first size: once again.
  at = t.seen.size();
  Resize(t.master, 110, 40);
  ASSERT_TRUE(t.WaitFor("\x1bP", at));
  ASSERT_TRUE(t.WaitFor("\x1b\\", t.seen.find("\x1bP", at)));
  EXPECT_EQ(Decode(PictureAfter(t.seen, at, nullptr)).width, 640);
  t.Send("q");
  EXPECT_EQ(t.Report(), "keys 100");
}

// Graphics with a pointer grain of ZDH_TEST_GRAIN pixels: the result and the size needed; then
// keys until q.
std::string GrainedMap() {
  if (!StartGraphics("sixel")) return "no graphics";
  const int grain = std::atoi(std::getenv("ZDH_TEST_GRAIN"));
  const int result = setpointergrain(grain, grain);
  int columns = 0, rows = 0;
  if (result != grOk) terminalneeds(&columns, &rows);
  std::string out = std::to_string(result) + " " + std::to_string(columns) + "x" +
                    std::to_string(rows);
  bar(0, 0, 10, 10);
  if (result == grOk)
    while (getch() != 'q') {
    }
  closegraph();
  return out;
}

TEST(SixelStart, AMouseByCellGetsTheFrameLargeEnoughForTheGrain) {
  const std::string cells = "\x1b[?63;1;2;4c", pixels = "\x1b[?1016;2$y\x1b[?63;1;2;4c",
                    locator = "\x1b[1;0;1;1;1&w\x1b[?63;1;2;4c";
  struct Case {
    const char* name;
    int columns, rows;  // of 6 x 13 cells
    std::string answers;
    int grain;
    const char* report;
    const char* afterShrinking;  // to 110 x 40: what the terminal shows
  } cases[] = {
      {"cells no larger than the grain", 110, 40, cells, 13, "0 0x0", nullptr},
      // A 45 x 45 galaxy's sectors of 10: the frame twice as large, which needs 214 x 75.
      {"cells taller than the grain", 110, 40, cells, 10, "-19 214x75", nullptr},
      {"room for twice the frame", 220, 80, cells, 10, "0 0x0",
       "The picture needs a terminal of 214 columns and 75 rows."},
      {"mouse in pixels", 110, 40, pixels, 2, "0 0x0", nullptr},
      {"the locator in pixels", 110, 40, locator, 2, "0 0x0", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("ZDH_TEST_GRAIN", std::to_string(c.grain).c_str(), 1);
    Terminal t(GrainedMap, c.columns, c.rows, c.columns * 6 + 4, c.rows * 13 + 4, c.answers);
    ASSERT_TRUE(t.WaitFor("\x1b[c")) << "no questions";
    if (c.afterShrinking) {
      ASSERT_TRUE(t.WaitFor("\x1bP")) << "no picture";
      Resize(t.master, 110, 40);
      EXPECT_TRUE(t.WaitFor(c.afterShrinking));
    }
    t.Send("q");
    EXPECT_EQ(t.Report(), c.report);
  }
  unsetenv("ZDH_TEST_GRAIN");
}

// Kitty's pictures, each drawn after a key: a bar in another place each time; q ends it.
std::string ManyKittyPictures() {
  if (!StartGraphics("kitty")) return "no graphics";
  int pictures = 0;
  for (; getch() != 'q'; ++pictures) {
    setfillstyle(SOLID_FILL, 1 + pictures % 15);
    bar(pictures % 20 * 30, pictures / 20 * 40, pictures % 20 * 30 + 5, pictures / 20 * 40 + 5);
  }
  closegraph();
  return std::to_string(pictures);
}

std::size_t Count(const std::string& text, const std::string& what, std::size_t from = 0) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what, from); at != std::string::npos;
       at = text.find(what, at + 1))
    ++n;
  return n;
}

TEST(KittyStart, ThePicturesTheTerminalKeepsAreReplacedByTheWholeFrameNowAndThen) {
  Terminal t(ManyKittyPictures, 110, 40, 664, 524, "\x1b[?62;c");
  const std::string picture = "\x1b_Ga=T", deleteAll = "\x1b_Ga=d,d=A,q=2\x1b\\";
  ASSERT_TRUE(t.WaitFor(picture)) << "no picture";
  for (int i = 1; i <= 70; ++i) {
    t.Send("k");
    ASSERT_TRUE(t.WaitFor("\x1b\\", t.seen.rfind(picture))) << i;
    for (int wait = 0; wait < 100 && Count(t.seen, picture) < std::size_t(i) + 1; ++wait)
      t.WaitFor("\x1b_Ga=T", t.seen.size());
    ASSERT_EQ(Count(t.seen, picture), std::size_t(i) + 1) << i;
  }
  // The first frame and 63 bars: 64 pictures kept; the 64th bar comes as the whole frame,
  // after the 64 are deleted.
  EXPECT_EQ(Count(t.seen, deleteAll), 2u);
  const std::size_t second = t.seen.find(deleteAll, t.seen.find(deleteAll) + 1);
  EXPECT_EQ(Count(t.seen.substr(0, second), picture), 64u);
  const Decoded whole = PictureAt(t.seen, second, nullptr);
  EXPECT_EQ(whole.width, 640);
  EXPECT_EQ(whole.height, 480);
  t.Send("q");
  EXPECT_EQ(t.Report(), "70");
}

// A map run whose terminal hangs up (the program itself lives on, as one that handles SIGHUP).
std::string HungUpMap() {
  signal(SIGHUP, SIG_IGN);
  if (!StartGraphics("sixel")) return "no graphics";
  bar(0, 0, 10, 10);
  std::string out = "keys";
  for (int i = 0; i < 2; ++i) out += " " + std::to_string(getch());
  closegraph();
  return out;
}

TEST(SixelStart, AMapRunWhoseTerminalHangsUpGetsEsc) {
  Terminal t(HungUpMap, 110, 40, 664, 524, "\x1b[?63;4c");
  ASSERT_TRUE(t.WaitFor("\x1bP")) << "no picture";
  close(t.master);
  t.master = -1;
  EXPECT_EQ(t.Report(), "keys 27 27");
}

}  // namespace
