// Graphics start and end, modes, errors and the linked-in drivers.
#include <cstdlib>

#include "adapter.h"
#include "bitmapfont.h"
#include "display.h"
#include "graphics.h"
#include "graphstate.h"
#include "presentation.h"
#include "screenshot.h"
#include "screen.h"

namespace bgiplat {

// The one instance is built on the first call, so it is ready whichever file asks first. Callers
// share it by reference, and a change made through one is seen by the rest.
GraphState& State() {
  static GraphState state;
  return state;
}

// Reads the framebuffer's size and maxColor, so both must already belong to the new mode. A 640 by
// 480 frame gives a viewport from (0, 0) to (639, 479) with clipping on. The mode, error code and
// aspect ratio are left alone.
void ResetDefaults() {
  GraphState& g = State();
  g.view = {0, 0, g.fb.Width() - 1, g.fb.Height() - 1, 1};
  g.cpx = g.cpy = 0;
  g.color = g.maxColor;
  g.bkColor = 0;
  g.palette.Reset(g.maxColor == 1);
  g.fillPattern = SOLID_FILL;
  g.fillColor = g.maxColor;
  g.lineStyle = SOLID_LINE;
  g.linePattern = 0xFFFF;
  g.thickness = NORM_WIDTH;
  g.font = DEFAULT_FONT;
  g.direction = HORIZ_DIR;
  g.charSize = 1;
  g.multX = g.divX = g.multY = g.divY = 1;
  g.hJust = LEFT_TEXT;
  g.vJust = TOP_TEXT;
}

namespace {

// The colour count and the frame size go in before ResetDefaults, which derives the viewport and
// drawing colours from them: 16 colours make maxColor 15. Resizing clears the picture, so nothing
// drawn survives a change of mode.
void EnterMode(int driver, int mode, const ModeInfo& info) {
  GraphState& g = State();
  g.driver = driver;
  g.mode = mode;
  g.maxColor = info.colors - 1;
  g.xasp = info.xasp;
  g.yasp = info.yasp;
  g.fb.Resize(info.width, info.height);
  ResetDefaults();
}

}  // namespace
}  // namespace bgiplat

using bgiplat::State;

const char EGAVGA_driver_far[] = "EGAVGA";
const char Herc_driver_far[] = "HERC";
const char small_font_far[] = "LITT";

// Compares addresses, not text: another array that spells "EGAVGA" is refused. A refusal is both
// returned and left for graphresult.
int registerfarbgidriver(const void* driver) {
  if (driver == EGAVGA_driver_far) return VGA;
  if (driver == Herc_driver_far) return HERCMONO;
  bgiplat::Fail(grInvalidDriver);
  return grInvalidDriver;
}

int registerfarbgifont(const void* font) {
  if (font == small_font_far) return SMALL_FONT;
  bgiplat::Fail(grInvalidFont);
  return grInvalidFont;
}

// A failure puts its code in graphresult and in *graphdriver, and leaves *graphmode as it was.
// Graphics already running are closed first, so a failed call ends with graphics off.
void initgraph(int* graphdriver, int* graphmode, const char*) {
  bgiplat::GraphState& g = State();
  auto fail = [&](int code) {
    g.error = code;
    *graphdriver = code;
  };
  if (g.on) closegraph();
  bgiplat::Environment env = bgiplat::ReadEnvironment();
  int driver = *graphdriver;
  int mode = *graphmode;
  // With DETECT the caller's mode is ignored; the driver found supplies its own default.
  if (driver == DETECT) {
    driver = bgiplat::DetectedDriver(env);
    mode = bgiplat::DefaultMode(driver);
  }
  bgiplat::ModeInfo info{};
  if (driver != VGA && driver != EGA && driver != HERCMONO) return fail(grInvalidDriver);
  if (!bgiplat::DriverRunsOn(driver, env)) return fail(grNotDetected);
  if (!bgiplat::DescribeMode(driver, mode, &info)) return fail(grInvalidMode);
  if (!bgiplat::LoadBitmapFont()) return fail(grFontNotFound);
  // The screen opens after the other checks, so none of their failures leaves one to close.
  // Headless runs skip it but still get a framebuffer to draw in.
  if (!env.headless) {
    if (int shown = bgiplat::OpenScreen(env, info.width, info.height); shown != grOk)
      return fail(shown);
  }
  g.headless = env.headless;
  g.on = true;
  bgiplat::EnterMode(driver, mode, info);
  g.error = grOk;
  *graphdriver = driver;
  *graphmode = mode;
}

void setgraphmode(int mode) {
  bgiplat::GraphState& g = State();
  if (!g.on) return bgiplat::Fail(grNoInitGraph);
  bgiplat::ModeInfo info{};
  // A refused mode returns before anything changes, so the current mode and picture stay.
  if (!bgiplat::DescribeMode(g.driver, mode, &info)) return bgiplat::Fail(grInvalidMode);
  bgiplat::EnterMode(g.driver, mode, info);
  if (!g.headless) bgiplat::ResizeScreen(info.width, info.height);
}

int getgraphmode() {
  bgiplat::GraphState& g = State();
  if (!g.on) {
    g.error = grNoInitGraph;
    return grNoInitGraph;
  }
  return g.mode;
}

// A second call does nothing. The screenshot is written while the screen is still open and g.on is
// still set; an unset or empty variable skips it.
void closegraph() {
  bgiplat::GraphState& g = State();
  if (!g.on) return;
  if (const char* path = std::getenv("ZDH_SCREENSHOT"); path && *path)
    bgiplat::WriteScreenshot(path);
  if (!g.headless) bgiplat::CloseScreen();
  g.on = false;
}

void setwindowtitle(const char* title) { bgiplat::SetDisplayTitle(title); }

int getgraphscreen() {
  const bgiplat::Screen* screen = bgiplat::CurrentScreen();
  if (!screen) return GRAPH_HEADLESS;
  return screen->Kind() == bgiplat::ScreenKind::Window ? GRAPH_WINDOW : GRAPH_TERMINAL;
}

// Reading clears the code, so keep the result: a second call in a row returns grOk.
int graphresult() {
  int code = State().error;
  State().error = grOk;
  return code;
}

const char* grapherrormsg(int errorcode) {
  switch (errorcode) {
    case grOk: return "No error";
    case grNoInitGraph: return "(BGI) graphics not installed (use initgraph)";
    case grNotDetected: return "Graphics hardware not detected";
    case grFileNotFound: return "Device driver file not found";
    case grInvalidDriver: return "Invalid device driver file";
    case grNoLoadMem: return "Not enough memory to load driver";
    case grNoScanMem: return "Out of memory in scan fill";
    case grNoFloodMem: return "Out of memory in flood fill";
    case grFontNotFound: return "Font file not found";
    case grNoFontMem: return "Not enough memory to load font";
    case grInvalidMode: return "Invalid graphics mode for selected driver";
    case grError: return "Graphics error";
    case grIOerror: return "Graphics I/O error";
    case grInvalidFont: return "Invalid font file";
    case grInvalidFontNum: return "Invalid font number";
    case grInvalidVersion: return "Invalid File Version Number";
    case grTerminalTooSmall: return "Terminal too small for graphics";
    default: return "Graphics error (unknown code)";
  }
}

void terminalneeds(int* columns, int* rows) { bgiplat::NeededTerminal(columns, rows); }

// The outcome is the return value; this function does not set graphresult's code itself. Without a
// screen there is no pointer to fit, so a positive size succeeds.
int setpointergrain(int width, int height) {
  if (width <= 0 || height <= 0) return grError;
  bgiplat::Screen* screen = bgiplat::CurrentScreen();
  if (!screen) return grOk;
  int columns = 0, rows = 0;
  if (screen->PointerGrain(width, height, &columns, &rows)) return grOk;
  bgiplat::NoteNeededTerminal(columns, rows);
  return grTerminalTooSmall;
}

// The last valid coordinate, not the width: 639 for 640 pixels, and -1 before a first mode has
// sized the frame.
int getmaxx() { return State().fb.Width() - 1; }
int getmaxy() { return State().fb.Height() - 1; }
int getmaxcolor() { return State().maxColor; }

void getaspectratio(int* xasp, int* yasp) {
  *xasp = State().xasp;
  *yasp = State().yasp;
}

// Both values change or neither does. They last until the next mode is entered, which loads that
// mode's own pair.
void setaspectratio(int xasp, int yasp) {
  if (xasp <= 0 || yasp <= 0) return bgiplat::Fail(grError);
  State().xasp = xasp;
  State().yasp = yasp;
}
