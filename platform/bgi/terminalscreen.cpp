// The terminal's screen: taking the terminal over and handing it back, the frame's changed
// parts as pictures of the chosen protocol, the terminal's keys, mouse reports and resizes.
#include "terminalscreen.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "clock.h"
#include "conio.h"
#include "ctrlbreak.h"
#include "graphstate.h"
#include "pictureprotocol.h"
#include "rawmode.h"
#include "sixelfit.h"
#include "terminalinput.h"
#include "terminalquery.h"

namespace bgiplat {
namespace {

// Long enough for an answer over a slow remote line; a terminal answers at once.
constexpr unsigned kAnswerTimeoutMs = 1000;
// A busy program's picture is sent this often; an idle one's at once.
constexpr uint64_t kBusyFrameMs = 100;
// Idle polls wait a little longer each time, up to this; after kIdlePollsBeforeBlocking of them
// (everything that came has been taken by then) the wait lasts until the terminal sends.
constexpr unsigned kFirstIdleWaitMs = 1, kLongestIdleWaitMs = 20;
constexpr int kIdlePollsBeforeBlocking = 8;
// Changed rows closer than this go into one picture.
constexpr int kJoinRows = 16;

const char kTakeOver[] = "\x1b[?1049h\x1b[?25l\x1b[0;40m\x1b[2J";
const char kMouseOn[] = "\x1b[?1000h\x1b[?1006h";
const char kPixelMouseOn[] = "\x1b[?1016h";
// The DEC locator in pixels, reporting presses and releases (mlterm: its SGR reports are in
// cells only).
const char kLocatorOn[] = "\x1b[1;1'z\x1b[1;3'{";
const char kLocatorOff[] = "\x1b[0'z";
const char kHandBack[] =
    "\x1b[?1016l\x1b[?1006l\x1b[?1000l\x1b[0m\x1b[2J\x1b[H\x1b[?25h\x1b[?1049l";

enum class MouseKind { Cells, Pixels, Locator };

struct Terminal {
  bool open = false;
  termios saved{};
  TerminalAnswers answers;
  std::unique_ptr<PictureProtocol> pictures;  // chosen once, when the terminal is taken over
  SixelFit fit;
  bool tooSmall = false;  // after a resize: the frame does not fit, a line says so
  int grainWidth = 0, grainHeight = 0;  // the smallest thing the pointer must pick
  MouseKind mouse = MouseKind::Cells;
  char handBack[160] = {};  // what gives the terminal back, as it was taken over
  int frameWidth = 0, frameHeight = 0;
  std::vector<uint8_t> shown;  // the frame as the terminal shows it
  uint32_t shownRgb[16] = {};
  bool shownValid = false;
  uint64_t shownGeneration = ~0ull;
  uint64_t polledGeneration = ~0ull;
  uint64_t lastShownMs = 0;
  unsigned buttons = 0;
  unsigned idleWaitMs = kFirstIdleWaitMs;
  int idlePolls = 0;
  bool gone = false;  // the terminal hung up
  TerminalInput input;
};

Terminal term;

// SIGWINCH while the terminal shows the frame: a byte down this pipe wakes the wait. The
// handler that was there (the text screen's) is called too.
int resizePipe[2] = {-1, -1};
volatile sig_atomic_t resized = 0;
struct sigaction previousResize;

void OnResize(int sig) {
  resized = 1;
  const int saved = errno;
  if (resizePipe[1] >= 0) (void)!write(resizePipe[1], "w", 1);
  errno = saved;
  if (previousResize.sa_flags & SA_SIGINFO) {
    if (previousResize.sa_sigaction) previousResize.sa_sigaction(sig, nullptr, nullptr);
  } else if (previousResize.sa_handler != SIG_DFL && previousResize.sa_handler != SIG_IGN) {
    previousResize.sa_handler(sig);
  }
}

void FollowResizes() {
  if (resizePipe[0] < 0 && pipe2(resizePipe, O_CLOEXEC | O_NONBLOCK) != 0)
    resizePipe[0] = resizePipe[1] = -1;
  resized = 0;
  struct sigaction sa{};
  sa.sa_handler = OnResize;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, &previousResize);
}

void StopFollowingResizes() { sigaction(SIGWINCH, &previousResize, nullptr); }

void WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(STDOUT_FILENO, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void WriteText(const char* text) { WriteAll(text, std::strlen(text)); }

// Safe in a signal handler: the terminal back as it was found.
void RestoreTerminal() {
  if (!term.open) return;
  term.open = false;
  WriteAll(term.handBack, std::strlen(term.handBack));
  tcsetattr(STDIN_FILENO, TCSANOW, &term.saved);
}

void RawMode() {
  const termios raw = dosplat::RawModes(term.saved);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

void Colours(uint32_t rgb[16]) {
  const GraphState& g = State();
  for (int i = 0; i < 16; ++i) rgb[i] = g.palette.Rgb(i);
}

// The picture of frame pixels x0..x1, y0..y1 (inclusive), placed from the cell that holds its
// top left corner.
void AddPicture(std::string* out, const uint32_t rgb[16], int x0, int y0, int x1, int y1) {
  const int s = term.fit.scale, cw = term.fit.cellWidth, ch = term.fit.cellHeight;
  const int left = x0 * s / cw * cw, top = y0 * s / ch * ch;
  const int right = (x1 + 1) * s, bottom = (y1 + 1) * s;
  *out += term.pictures->Place(left / cw + 1, top / ch + 1);
  *out += term.pictures->Encode(State().fb, rgb, left, top, right - left, bottom - top);
}

// The frame fitted as fit says: the pictures made at its scale.
void UseFit(const SixelFit& fit) {
  term.fit = fit;
  term.pictures->Scale(std::max(1, fit.scale), fit.cellWidth, fit.cellHeight);
}

// The scale at which a cell of the terminal is no larger than the pointer's grain (1 where the
// mouse is reported in pixels).
int GrainScale(const SixelFit& fit) {
  if (term.mouse != MouseKind::Cells || term.grainWidth <= 0 || term.grainHeight <= 0) return 1;
  return std::max({1, (fit.cellWidth + term.grainWidth - 1) / term.grainWidth,
                   (fit.cellHeight + term.grainHeight - 1) / term.grainHeight});
}

// A fit whose scale is too small for the grain does not fit: it needs the size of that scale.
void ApplyGrain(SixelFit* fit) {
  const int s = GrainScale(*fit);
  if (s <= 1 || !fit->known) return;
  if (fit->scale < s) fit->scale = 0;
  fit->neededColumns = (term.frameWidth * s + fit->cellWidth - 1) / fit->cellWidth;
  fit->neededRows = (term.frameHeight * s + fit->cellHeight - 1) / fit->cellHeight + 1;
}

// The line that stands in for the frame while the terminal is too small for it.
void ShowTooSmall() {
  char line[120];
  std::snprintf(line, sizeof line,
                "\x1b[2J\x1b[H\x1b[0;37;40mThe picture needs a terminal of %d columns and %d "
                "rows.",
                term.fit.neededColumns, term.fit.neededRows);
  const std::string out = term.pictures->Clear() + line;
  WriteAll(out.data(), out.size());
}

void Show() {
  const GraphState& g = State();
  const int w = g.fb.Width(), h = g.fb.Height();
  uint32_t rgb[16];
  Colours(rgb);
  std::string out;
  const uint8_t* now = g.fb.Pixels().data();
  if (term.tooSmall) {
    term.shownGeneration = g.fb.Generation();
    return;
  }
  if (term.pictures->Crowded()) term.shownValid = false;
  if (!term.shownValid || std::memcmp(rgb, term.shownRgb, sizeof rgb) != 0 ||
      term.shown.size() != g.fb.Pixels().size()) {
    out += term.pictures->Clear();
    AddPicture(&out, rgb, 0, 0, w - 1, h - 1);
  } else {
    // Runs of changed rows, each with the columns that changed in any of its rows.
    int first = -1, last = -1, left = w, right = -1;
    for (int y = 0; y <= h; ++y) {
      int l = w, r = -1;
      if (y < h) {
        const uint8_t* a = now + static_cast<std::size_t>(y) * w;
        const uint8_t* b = term.shown.data() + static_cast<std::size_t>(y) * w;
        if (std::memcmp(a, b, static_cast<std::size_t>(w)) != 0) {
          l = 0;
          while (a[l] == b[l]) ++l;
          r = w - 1;
          while (a[r] == b[r]) --r;
        }
      }
      const bool changed = r >= 0;
      if (first >= 0 && (y == h || y - last > kJoinRows)) {
        AddPicture(&out, rgb, left, first, right, last);
        first = -1;
        left = w;
        right = -1;
      }
      if (changed) {
        if (first < 0) first = y;
        last = y;
        left = std::min(left, l);
        right = std::max(right, r);
      }
    }
  }
  term.shown.assign(g.fb.Pixels().begin(), g.fb.Pixels().end());
  std::memcpy(term.shownRgb, rgb, sizeof rgb);
  term.shownValid = true;
  term.shownGeneration = g.fb.Generation();
  term.lastShownMs = dosplat::CurrentClock().Millis();
  if (out.empty()) return;
  std::fflush(stdout);
  WriteAll(out.data(), out.size());
}

bool NeedsShowing() { return term.open && term.shownGeneration != State().fb.Generation(); }

unsigned ButtonBit(int button) {
  switch (button) {
    case 0: return 1;  // left
    case 2: return 2;  // right
    default: return 4;
  }
}

// A report's position as a frame pixel: the pixel itself, or the middle of the cell.
void FramePixel(const MouseReport& r, int* x, int* y) {
  const int s = std::max(1, term.fit.scale), cw = term.fit.cellWidth, ch = term.fit.cellHeight;
  const bool pixels = r.pixels || term.mouse == MouseKind::Pixels;
  const int px = std::max(0, pixels ? r.column - 1 : (r.column - 1) * cw + cw / 2);
  const int py = std::max(0, pixels ? r.row - 1 : (r.row - 1) * ch + ch / 2);
  *x = std::clamp(px / s, 0, term.frameWidth - 1);
  *y = std::clamp(py / s, 0, term.frameHeight - 1);
}

// The terminal's new size: the frame fitted again and shown whole, or the line that says how
// large the terminal must be. The cell comes from the kernel's size in pixels where it tells
// one; the sizes the terminal answered at the start were those of the old window.
void Refit() {
  char drained[64];
  while (resizePipe[0] >= 0 && read(resizePipe[0], drained, sizeof drained) > 0) {
  }
  resized = 0;
  const WindowSize window = TerminalWindowSize(STDOUT_FILENO);
  TerminalAnswers a;
  if (window.width <= 0 || window.height <= 0) {
    a.cellWidth = term.fit.cellWidth;
    a.cellHeight = term.fit.cellHeight;
  }
  SixelFit fit = FitFrame(a, window, term.frameWidth, term.frameHeight);
  if (!fit.known) return;
  ApplyGrain(&fit);
  UseFit(fit);
  term.tooSmall = fit.scale == 0;
  term.shownValid = false;
  term.shownGeneration = ~0ull;
  if (term.tooSmall) {
    ShowTooSmall();
  } else {
    const std::string out = "\x1b[2J" + term.pictures->Clear();
    WriteAll(out.data(), out.size());
  }
}

// Everything the terminal sent; true when there was input.
bool TakeInput() {
  bool any = false;
  if (resized) {
    Refit();
    any = true;
  }
  while (!term.gone) {
    struct pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) break;
    char buf[512];
    ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      term.gone = true;
      break;
    }
    term.input.Feed(buf, static_cast<std::size_t>(n), dosplat::CurrentClock().Millis());
    any = true;
  }
  any |= term.input.Expire(dosplat::CurrentClock().Millis());
  // The terminal is gone (hung up): every key wait gets Esc, which ends the map run.
  if (term.gone && term.input.keys.empty()) {
    term.input.keys.push_back(27);
    any = true;
  }
  PointerSink* pointer = AttachedPointer();
  while (!term.input.mouse.empty()) {
    MouseReport r = term.input.mouse.front();
    term.input.mouse.pop_front();
    if (!r.motion) {
      if (r.press) term.buttons |= ButtonBit(r.button);
      else term.buttons &= ~ButtonBit(r.button);
    }
    int x, y;
    FramePixel(r, &x, &y);
    if (pointer) pointer->OnPointer(x, y, term.buttons);
  }
  return any;
}

// Waits up to ms (forever: -1) for the terminal to send; an ESC waiting alone waits its gap.
void WaitForInput(int ms) {
  if (term.input.Waiting()) ms = ms < 0 ? int(TerminalInput::kEscGapMs)
                                        : std::min(ms, int(TerminalInput::kEscGapMs));
  std::fflush(stdout);
  if (term.gone) return;
  // A Ctrl-Break (a signal) wakes the wait too: the next key check handles it.
  // So does a resize.
  struct pollfd p[3] = {{STDIN_FILENO, POLLIN, 0}, {resizePipe[0], POLLIN, 0},
                        {dosplat::BreakWaitFd(), POLLIN, 0}};
  if (resized) return;
  // A break stays readable for the next key check; a byte left without one is taken here.
  if (poll(p, p[2].fd >= 0 ? 3 : 2, ms) > 0 && (p[2].revents & POLLIN) &&
      !dosplat::BreakPending())
    dosplat::TakeBreakWake();
}

void PollTerminal() {
  const GraphState& g = State();
  const bool drew = g.fb.Generation() != term.polledGeneration;
  term.polledGeneration = g.fb.Generation();
  const bool input = TakeInput();
  const bool idle = !drew && !input;
  if (NeedsShowing() &&
      (idle || dosplat::CurrentClock().Millis() - term.lastShownMs >= kBusyFrameMs))
    Show();
  if (!idle) {
    term.idleWaitMs = kFirstIdleWaitMs;
    term.idlePolls = 0;
    return;
  }
  if (++term.idlePolls >= kIdlePollsBeforeBlocking && !NeedsShowing() &&
      term.input.keys.empty()) {
    WaitForInput(-1);
    return;
  }
  WaitForInput(static_cast<int>(term.idleWaitMs));
  term.idleWaitMs = std::min(2 * term.idleWaitMs, kLongestIdleWaitMs);
}

void WaitForTerminal(unsigned ms) {
  if (NeedsShowing()) Show();
  WaitForInput(static_cast<int>(ms));
  TakeInput();
}

class TerminalKeyboard : public dosplat::Keyboard {
 public:
  bool Hit() override {
    if (term.input.keys.empty()) PollTerminal();
    return !term.input.keys.empty();
  }
  int Get() override {
    while (term.input.keys.empty()) {
      dosplat::CheckBreak();
      PollTerminal();
      if (term.input.keys.empty()) WaitForTerminal(100);
    }
    int key = term.input.keys.front();
    term.input.keys.pop_front();
    return key;
  }
  int WaitFd() override { return STDIN_FILENO; }
};

TerminalKeyboard keyboard;
dosplat::Keyboard* previousKeyboard = nullptr;

void Start(int width, int height) {
  term.frameWidth = width;
  term.frameHeight = height;
  term.tooSmall = false;
  term.shownValid = false;
  term.shownGeneration = ~0ull;
  term.idlePolls = 0;
  term.idleWaitMs = kFirstIdleWaitMs;
}

void ResizeTerminal(int width, int height) {
  if (!term.open) return;
  Start(width, height);
  WriteText("\x1b[2J");
}

void CloseTerminal() {
  if (!term.open) return;
  dosplat::InstallKeyboard(previousKeyboard);
  std::fflush(stdout);
  StopFollowingResizes();
  RestoreTerminal();
}

// The smallest thing the pointer must pick, in frame pixels. A terminal that reports the mouse
// by cell shows the frame large enough that a cell is no larger (from now on, after resizes
// too); false, with the size it would need, when it has not the room.
bool TerminalPointerGrain(int width, int height, int* neededColumns, int* neededRows) {
  if (!term.open) return true;
  term.grainWidth = width;
  term.grainHeight = height;
  const int s = GrainScale(term.fit);
  if (term.tooSmall || term.fit.scale >= s) return true;
  SixelFit fit = term.fit;
  ApplyGrain(&fit);
  *neededColumns = fit.neededColumns;
  *neededRows = fit.neededRows;
  return false;
}

class TerminalScreen : public Screen {
 public:
  ScreenKind Kind() const override { return ScreenKind::Terminal; }
  void Resize(int width, int height) override { ResizeTerminal(width, height); }
  void Close() override { CloseTerminal(); }
  void Poll() override { PollTerminal(); }
  void Wait(unsigned ms) override { WaitForTerminal(ms); }
  bool PointerGrain(int width, int height, int* neededColumns, int* neededRows) override {
    return TerminalPointerGrain(width, height, neededColumns, neededRows);
  }
};

TerminalScreen terminalScreen;

}  // namespace

Screen* OpenTerminal(PictureKind wanted, int width, int height, TerminalStart* start,
                     int* neededColumns, int* neededRows) {
  *start = TerminalStart::Shown;
  if (term.open) {
    ResizeTerminal(width, height);
    return &terminalScreen;
  }
  *start = TerminalStart::NoPictures;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
  // The console keyboard first sees the terminal as it is now, not in the modes set here.
  dosplat::KeyWaitFd();
  if (tcgetattr(STDIN_FILENO, &term.saved) != 0) return nullptr;
  RawMode();
  std::fflush(stdout);
  TerminalAnswers answers;
  std::string typed;
  AskTerminal(STDIN_FILENO, STDOUT_FILENO, kAnswerTimeoutMs, &answers, &typed);
  const SixelFit fit = FitFrame(answers, TerminalWindowSize(STDOUT_FILENO), width, height);
  const bool sixel =
      answers.sixel && !(answers.colorRegisters > 0 && answers.colorRegisters < 16);
  // Sixel where the terminal shows both; kitty's protocol where it is wanted alone, whatever
  // the terminal answered.
  const bool kitty = wanted == PictureKind::Kitty ||
                     (wanted == PictureKind::Any && !sixel && answers.kittyGraphics);
  TerminalStart result = TerminalStart::Shown;
  if ((!kitty && !sixel) || !fit.known)
    result = TerminalStart::NoPictures;
  else if (fit.scale == 0)
    result = TerminalStart::TooSmall;
  if (result != TerminalStart::Shown) {
    tcsetattr(STDIN_FILENO, TCSANOW, &term.saved);
    dosplat::UnreadInput(typed);
    const bool small = result == TerminalStart::TooSmall;
    *neededColumns = small ? fit.neededColumns : 0;
    *neededRows = small ? fit.neededRows : 0;
    *start = result;
    return nullptr;
  }
  term.open = true;
  term.grainWidth = term.grainHeight = 0;
  term.answers = answers;
  term.pictures = kitty ? KittyPictures() : SixelPictures();
  UseFit(fit);
  term.mouse = answers.pixelMouse >= 1 && answers.pixelMouse <= 4 ? MouseKind::Pixels
               : answers.pixelLocator                             ? MouseKind::Locator
                                                                  : MouseKind::Cells;
  std::snprintf(term.handBack, sizeof term.handBack, "%s%s%s",
                term.mouse == MouseKind::Locator ? kLocatorOff : "",
                term.pictures->Clear().c_str(), kHandBack);
  term.buttons = 0;
  term.gone = false;
  term.input = TerminalInput{};
  term.input.Feed(typed.data(), typed.size(), dosplat::CurrentClock().Millis());
  Start(width, height);
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(RestoreTerminal);
    dosplat::AtRestoreConsole(RestoreTerminal);
  }
  WriteText(kTakeOver);
  if (term.mouse == MouseKind::Locator) {
    WriteText(kLocatorOn);
  } else {
    WriteText(kMouseOn);
    if (term.mouse == MouseKind::Pixels) WriteText(kPixelMouseOn);
  }
  FollowResizes();
  previousKeyboard = dosplat::InstalledKeyboard();
  dosplat::InstallKeyboard(&keyboard);
  *start = TerminalStart::Shown;
  return &terminalScreen;
}

}  // namespace bgiplat
