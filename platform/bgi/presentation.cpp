#include "presentation.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "display.h"
#include "graphics.h"
#include "sixeldisplay.h"

namespace bgiplat {
namespace {

int neededColumns = 0, neededRows = 0;

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// A window the player sees: SDL left to itself may pick a driver that shows nothing (offscreen,
// dummy, a console framebuffer nobody looks at).
bool WindowVisible() {
  void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (!lib) return false;
  auto driver = reinterpret_cast<const char* (*)()>(dlsym(lib, "SDL_GetCurrentVideoDriver"));
  const char* name = driver ? driver() : nullptr;
  dlclose(lib);
  return name && (std::strcmp(name, "x11") == 0 || std::strcmp(name, "wayland") == 0);
}

}  // namespace

int OpenScreen(const Environment& env, int width, int height) {
  if (!env.sixelOnly && (env.windowOnly || Set("DISPLAY") || Set("WAYLAND_DISPLAY"))) {
    std::string problem;
    if (OpenDisplay(width, height, &problem)) {
      if (WindowVisible()) return grOk;
      CloseDisplay();
    }
    if (env.windowOnly) return grNotDetected;
  }
  switch (OpenSixel(width, height, &neededColumns, &neededRows)) {
    case SixelStart::Shown: return grOk;
    case SixelStart::TooSmall: return grTerminalTooSmall;
    case SixelStart::NoSixel: break;
  }
  return grNotDetected;
}

void ResizeScreen(int width, int height) {
  if (SixelShowing()) ResizeSixel(width, height);
  else ResizeDisplay(width, height);
}

void CloseScreen() {
  CloseSixel();
  CloseDisplay();
}

void NeededTerminal(int* columns, int* rows) {
  *columns = neededColumns;
  *rows = neededRows;
}

}  // namespace bgiplat
