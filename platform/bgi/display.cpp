// The window's screen: the framebuffer converted through the palette, the pointer drawn over
// it, scaled by the largest whole factor that fits the window and centred in it (a frame of
// fewer rows than 4:3 is letterboxed, every row the same height). Shown again when the picture
// or the pointer changed, at most every few milliseconds while the program is busy.
#include "display.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "clock.h"
#include "graphstate.h"
#include "sdlvideo.h"
#include "windowkeys.h"

namespace bgiplat {
namespace {

// A poll that finds nothing sleeps until the next event, at most 1 ms, twice that after
// another idle poll, and so on up to 20 ms: a program that polls in a loop sleeps nearly all the
// time, while the window's events still wake it at once.
constexpr unsigned kFirstIdleWaitMs = 1, kLongestIdleWaitMs = 20;
constexpr uint64_t kBusyFrameMs = 15;   // a busy program's picture is shown this often

struct Window {
  const SdlVideo* sdl = nullptr;
  SDL_Window* window = nullptr;
  SDL_Surface* frame = nullptr;
  uint64_t shownGeneration = ~0ull;
  uint64_t polledGeneration = ~0ull;
  bool pointerChanged = false;
  uint64_t lastShownMs = 0;
  unsigned buttons = 0;
  int factor = 1;  // the window is this many times the frame's width, 4:3
};

Window win;
unsigned idleWaitMs = kFirstIdleWaitMs;

std::string title;  // empty: the program's name

}  // namespace

SDL_Rect PictureIn(int windowWidth, int windowHeight, int frameWidth, int frameHeight) {
  SDL_Rect r{0, 0, frameWidth, frameHeight};
  if (frameWidth <= 0 || frameHeight <= 0) return r;
  const int factor = std::min(windowWidth / frameWidth, windowHeight / frameHeight);
  if (factor >= 1) {
    r.w = factor * frameWidth;
    r.h = factor * frameHeight;
  } else if (windowWidth * frameHeight > windowHeight * frameWidth) {
    // A window made smaller than the frame: as large as fits, in the frame's proportions.
    r.h = windowHeight;
    r.w = windowHeight * frameWidth / frameHeight;
  } else {
    r.w = windowWidth;
    r.h = windowWidth * frameHeight / frameWidth;
  }
  r.x = (windowWidth - r.w) / 2;
  r.y = (windowHeight - r.h) / 2;
  return r;
}

int WindowFactor(int displayWidth, int displayHeight, int frameWidth) {
  if (frameWidth <= 0) return 1;
  const int across = displayWidth / frameWidth;
  const int down = displayHeight / (frameWidth * 3 / 4);
  return std::max(1, std::min(across, down));
}

bool ShowsThePlayerAWindow(const char* videoDriver) {
  if (!videoDriver) return false;
  const std::string name = videoDriver;
  return name == "x11" || name == "wayland";
}

namespace {

SDL_Rect PictureRect(const SDL_Surface* surface) {
  const GraphState& g = State();
  return PictureIn(surface->w, surface->h, g.fb.Width(), g.fb.Height());
}

// While SDL looks for a display, the client libraries it tries write their complaints
// ("XDG_RUNTIME_DIR is invalid ...") to standard error, which is the player's terminal: they
// go nowhere, and the reason comes back through SDL_GetError.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

// The colour index under a pointer pixel after the pointer's masks.
int PointerIndex(int index, int x, int y, const PointerLook& look, bool mono) {
  int col = x - (look.x - look.hotX), row = y - (look.y - look.hotY);
  if (col < 0 || col > 15 || row < 0 || row > 15) return index;
  const uint16_t bit = static_cast<uint16_t>(0x8000u >> col);
  if (mono) index = index ? 15 : 0;
  if (!(look.screenMask[row] & bit)) index = 0;
  if (look.cursorMask[row] & bit) index ^= 15;
  return index;
}

void Show() {
  const GraphState& g = State();
  SDL_Surface* surface = win.sdl->GetWindowSurface(win.window);
  if (!surface) return;
  const int fw = g.fb.Width(), fh = g.fb.Height();
  if (!win.frame || win.frame->w != fw || win.frame->h != fh ||
      win.frame->format->format != surface->format->format) {
    if (win.frame) win.sdl->FreeSurface(win.frame);
    win.frame = win.sdl->CreateRGBSurfaceWithFormat(0, fw, fh, 32, surface->format->format);
    if (!win.frame) return;
  }
  uint32_t colors[16];
  for (int i = 0; i < 16; ++i) {
    uint32_t rgb = g.palette.Rgb(i);
    colors[i] = win.sdl->MapRGB(win.frame->format, static_cast<Uint8>(rgb >> 16),
                                static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb));
  }
  const uint8_t* src = g.fb.Pixels().data();
  for (int y = 0; y < fh; ++y) {
    auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(win.frame->pixels) +
                                            static_cast<std::size_t>(y) * win.frame->pitch);
    for (int x = 0; x < fw; ++x) dst[x] = colors[src[static_cast<std::size_t>(y) * fw + x]];
  }
  if (PointerSink* pointer = AttachedPointer()) {
    PointerLook look = pointer->Look();
    if (look.shown) {
      const bool mono = g.maxColor == 1;
      for (int row = 0; row < 16; ++row) {
        int y = look.y - look.hotY + row;
        if (y < 0 || y >= fh) continue;
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(win.frame->pixels) +
                                                static_cast<std::size_t>(y) * win.frame->pitch);
        for (int col = 0; col < 16; ++col) {
          int x = look.x - look.hotX + col;
          if (x < 0 || x >= fw) continue;
          dst[x] = colors[PointerIndex(g.fb.Get(x, y), x, y, look, mono) & 15];
        }
      }
    }
  }
  SDL_Rect picture = PictureRect(surface);
  win.sdl->FillRect(surface, nullptr, win.sdl->MapRGB(surface->format, 0, 0, 0));
  win.sdl->BlitScaled(win.frame, nullptr, surface, &picture);
  win.sdl->UpdateWindowSurface(win.window);
  win.shownGeneration = g.fb.Generation();
  win.pointerChanged = false;
  win.lastShownMs = dosplat::CurrentClock().Millis();
}

bool NeedsShowing() {
  return win.window && (win.shownGeneration != State().fb.Generation() || win.pointerChanged);
}

// A window position in framebuffer pixels.
void ToPicture(int wx, int wy, int* x, int* y) {
  const GraphState& g = State();
  SDL_Surface* surface = win.sdl->GetWindowSurface(win.window);
  if (!surface) {
    *x = wx;
    *y = wy;
    return;
  }
  SDL_Rect r = PictureRect(surface);
  const int fw = g.fb.Width(), fh = g.fb.Height();
  *x = std::clamp(r.w > 0 ? (wx - r.x) * fw / r.w : 0, 0, fw - 1);
  *y = std::clamp(r.h > 0 ? (wy - r.y) * fh / r.h : 0, 0, fh - 1);
}

unsigned ButtonBit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

// One event of the window; true when it was input.
bool Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int wx = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
      int wy = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
      if (e.type == SDL_MOUSEBUTTONDOWN) win.buttons |= ButtonBit(e.button.button);
      if (e.type == SDL_MOUSEBUTTONUP) win.buttons &= ~ButtonBit(e.button.button);
      int x, y;
      ToPicture(wx, wy, &x, &y);
      if (PointerSink* pointer = AttachedPointer()) pointer->OnPointer(x, y, win.buttons);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
      return TakeKeyEvent(e, win.sdl->GetModState());
    case SDL_QUIT:
      PushWindowKey(27);  // closing the window is Esc
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        win.shownGeneration = ~0ull;
      return false;
    default:
      return false;
  }
}

bool TakeEvents() {
  bool input = false;
  SDL_Event e;
  while (win.sdl->PollEvent(&e)) input |= Handle(e);
  return input;
}

}  // namespace

void SetDisplayTitle(const char* text) { title = text ? text : ""; }

namespace {

void WarpWindowPointer(int x, int y) {
  SDL_Surface* surface = win.sdl->GetWindowSurface(win.window);
  if (!surface) return;
  const GraphState& g = State();
  SDL_Rect r = PictureRect(surface);
  // The middle of the window pixels that show the framebuffer pixel.
  int wx = r.x + (2 * x + 1) * r.w / (2 * g.fb.Width());
  int wy = r.y + (2 * y + 1) * r.h / (2 * g.fb.Height());
  win.sdl->WarpMouseInWindow(win.window, wx, wy);
}

void WaitForWindow(unsigned ms) {
  if (NeedsShowing()) Show();
  SDL_Event e;
  if (win.sdl->WaitEventTimeout(&e, static_cast<int>(ms))) {
    Handle(e);
    TakeEvents();
    if (NeedsShowing()) Show();
  }
}

void PollWindow() {
  const GraphState& g = State();
  const bool drew = g.fb.Generation() != win.polledGeneration;
  win.polledGeneration = g.fb.Generation();
  bool input = TakeNotedInput();
  input |= TakeEvents();
  const bool idle = !drew && !input;
  if (NeedsShowing() &&
      (idle || dosplat::CurrentClock().Millis() - win.lastShownMs >= kBusyFrameMs))
    Show();
  if (!idle) {
    idleWaitMs = kFirstIdleWaitMs;
    return;
  }
  WaitForWindow(idleWaitMs);
  idleWaitMs = std::min(2 * idleWaitMs, kLongestIdleWaitMs);
}

void ResizeWindow(int width) {
  win.sdl->SetWindowSize(win.window, win.factor * width, win.factor * width * 3 / 4);
  win.shownGeneration = ~0ull;
}

void CloseWindow() {
  if (!win.window) return;
  WindowKeysOff();
  if (win.frame) win.sdl->FreeSurface(win.frame);
  win.sdl->DestroyWindow(win.window);
  win.sdl->QuitSubSystem(SDL_INIT_VIDEO);
  const SdlVideo* sdl = win.sdl;
  win = Window{};
  win.sdl = sdl;
}

class WindowScreen : public Screen {
 public:
  ScreenKind Kind() const override { return ScreenKind::Window; }
  void Resize(int width, int) override { ResizeWindow(width); }
  void Close() override { CloseWindow(); }
  void Poll() override { PollWindow(); }
  void Wait(unsigned ms) override { WaitForWindow(ms); }
  void PointerLookChanged() override { win.pointerChanged = true; }
  void WarpPointer(int x, int y) override { WarpWindowPointer(x, y); }
};

WindowScreen windowScreen;

}  // namespace

Screen* OpenWindow(int width, int height, std::string* problem) {
  if (win.window) {
    ResizeWindow(width);
    return &windowScreen;
  }
  const SdlVideo* sdl = LoadSdlVideo(problem);
  if (!sdl) return nullptr;
  // The terminal keeps its own signal handling; a click that focuses the window counts.
  sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl->SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_Window* window = nullptr;
  int factor = 1;
  {
    QuietStandardError quiet;
    if (sdl->InitSubSystem(SDL_INIT_VIDEO) != 0) {
      *problem = sdl->GetError();
      return nullptr;
    }
    // Without a usable display SDL settles for a driver that draws where nobody looks.
    const char* driver = sdl->GetCurrentVideoDriver();
    if (!ShowsThePlayerAWindow(driver)) {
      *problem = std::string("no display to show a window on (video driver ") +
                 (driver ? driver : "none") + ")";
      sdl->QuitSubSystem(SDL_INIT_VIDEO);
      return nullptr;
    }
    SDL_Rect usable{0, 0, width, width * 3 / 4};
    if (sdl->GetDisplayUsableBounds(0, &usable) == 0)
      factor = WindowFactor(usable.w, usable.h, width);
    window = sdl->CreateWindow(title.empty() ? program_invocation_short_name : title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               factor * width, factor * width * 3 / 4, SDL_WINDOW_RESIZABLE);
    if (!window) {
      *problem = sdl->GetError();
      sdl->QuitSubSystem(SDL_INIT_VIDEO);
      return nullptr;
    }
  }
  (void)height;
  win = Window{};
  win.sdl = sdl;
  win.window = window;
  win.factor = factor;
  sdl->ShowCursor(SDL_DISABLE);  // the mouse driver draws its own pointer
  sdl->StartTextInput();
  WindowKeysOn();
  return &windowScreen;
}

}  // namespace bgiplat
