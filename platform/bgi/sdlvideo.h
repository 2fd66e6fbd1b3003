// The SDL2 video and event calls the window needs, resolved from the shared library with dlopen
// when the first window opens: a program that never shows graphics never loads SDL2.
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace bgiplat {

struct SdlVideo {
  decltype(&SDL_SetHint) SetHint = nullptr;
  decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&SDL_GetError) GetError = nullptr;
  decltype(&SDL_CreateWindow) CreateWindow = nullptr;
  decltype(&SDL_DestroyWindow) DestroyWindow = nullptr;
  decltype(&SDL_SetWindowSize) SetWindowSize = nullptr;
  decltype(&SDL_GetWindowSurface) GetWindowSurface = nullptr;
  decltype(&SDL_UpdateWindowSurface) UpdateWindowSurface = nullptr;
  decltype(&SDL_CreateRGBSurfaceWithFormat) CreateRGBSurfaceWithFormat = nullptr;
  decltype(&SDL_FreeSurface) FreeSurface = nullptr;
  decltype(&SDL_UpperBlitScaled) BlitScaled = nullptr;
  decltype(&SDL_FillRect) FillRect = nullptr;
  decltype(&SDL_MapRGB) MapRGB = nullptr;
  decltype(&SDL_PollEvent) PollEvent = nullptr;
  decltype(&SDL_WaitEventTimeout) WaitEventTimeout = nullptr;
  decltype(&SDL_ShowCursor) ShowCursor = nullptr;
  decltype(&SDL_WarpMouseInWindow) WarpMouseInWindow = nullptr;
  decltype(&SDL_StartTextInput) StartTextInput = nullptr;
  decltype(&SDL_GetModState) GetModState = nullptr;
  decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver = nullptr;
  decltype(&SDL_GetDisplayUsableBounds) GetDisplayUsableBounds = nullptr;
};

// The calls, or nullptr with the reason when SDL2 is not installed. Loaded once.
const SdlVideo* LoadSdlVideo(std::string* problem);

}  // namespace bgiplat
