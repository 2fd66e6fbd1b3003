// The speaker through SDL2 audio. The library is loaded with dlopen when the output is opened
// (at the first sound), never linked at start, so programs that stay silent do not pay for it.
#pragma once

#include <memory>
#include <string>

#include "tone.h"

namespace audioplat {

// The SDL2 output, or nullptr with the reason in *problem when SDL2 or an audio device is not
// there (the caller then stays silent).
std::unique_ptr<ToneSink> OpenSdlOutput(std::string* problem);

// Silences every SDL output at once; safe to call from a signal handler.
void MuteSdlOutputs();

}  // namespace audioplat
