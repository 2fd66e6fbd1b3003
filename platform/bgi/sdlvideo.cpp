/*
 * Fills one shared table of SDL2 function pointers from the shared library the first time it is
 * asked for. The outcome, table or failure text, is kept in statics, so later calls repeat it
 * without another attempt.
 */
#include "sdlvideo.h"

#include <dlfcn.h>

namespace bgiplat {
namespace {

// Fn is deduced from the table's field, so the untyped address takes the type SDL's header
// declares.
template <typename Fn>
bool Sym(void* lib, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(dlsym(lib, name));
  return fn != nullptr;
}

// The chain stops at the first missing name, leaving later fields null; the table is handed out
// only when every lookup succeeded.
bool Resolve(void* lib, SdlVideo* v) {
  return Sym(lib, "SDL_SetHint", v->SetHint) && Sym(lib, "SDL_InitSubSystem", v->InitSubSystem) &&
         Sym(lib, "SDL_QuitSubSystem", v->QuitSubSystem) && Sym(lib, "SDL_GetError", v->GetError) &&
         Sym(lib, "SDL_CreateWindow", v->CreateWindow) &&
         Sym(lib, "SDL_DestroyWindow", v->DestroyWindow) &&
         Sym(lib, "SDL_SetWindowSize", v->SetWindowSize) &&
         Sym(lib, "SDL_GetWindowSurface", v->GetWindowSurface) &&
         Sym(lib, "SDL_UpdateWindowSurface", v->UpdateWindowSurface) &&
         Sym(lib, "SDL_CreateRGBSurfaceWithFormat", v->CreateRGBSurfaceWithFormat) &&
         Sym(lib, "SDL_FreeSurface", v->FreeSurface) &&
         Sym(lib, "SDL_UpperBlitScaled", v->BlitScaled) && Sym(lib, "SDL_FillRect", v->FillRect) &&
         Sym(lib, "SDL_MapRGB", v->MapRGB) && Sym(lib, "SDL_PollEvent", v->PollEvent) &&
         Sym(lib, "SDL_WaitEventTimeout", v->WaitEventTimeout) &&
         Sym(lib, "SDL_ShowCursor", v->ShowCursor) &&
         Sym(lib, "SDL_WarpMouseInWindow", v->WarpMouseInWindow) &&
         Sym(lib, "SDL_StartTextInput", v->StartTextInput) &&
         Sym(lib, "SDL_GetModState", v->GetModState) &&
         Sym(lib, "SDL_GetCurrentVideoDriver", v->GetCurrentVideoDriver) &&
         Sym(lib, "SDL_GetDisplayUsableBounds", v->GetDisplayUsableBounds);
}

}  // namespace

const SdlVideo* LoadSdlVideo(std::string* problem) {
  static SdlVideo video;
  static bool loaded = false;
  static std::string failure;
  // A non-empty failure marks an attempt already made, so a failed load is not retried.
  if (!loaded && failure.empty()) {
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call.
    void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) failure = "SDL2 is not installed";
    else if (!Resolve(lib, &video)) failure = "SDL2 lacks its video functions";
    else loaded = true;  // the library stays loaded: the speaker may share it
  }
  // problem is written only on failure.
  if (!loaded) {
    *problem = failure;
    return nullptr;
  }
  return &video;
}

}  // namespace bgiplat
