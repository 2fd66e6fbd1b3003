// SDL2 comes into the program only with the first sound on the host output.
#include <dlfcn.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "iobus.h"
#include "speaker.h"
#include "tone.h"

namespace {

bool SdlLoaded() {
  void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (lib) dlclose(lib);
  return lib != nullptr;
}

TEST(LazySdl, LoadedAtTheFirstSoundOnly) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that plays into nothing
  unsetenv("ZDH_SPEAKER");
  pcplat::InstallSpeaker();
  outportb(0x61, 0x03);  // gate on but nothing to play: still no sound
  outportb(0x61, 0x00);
  EXPECT_FALSE(SdlLoaded());
  outportb(0x43, 0xB6);
  outportb(0x42, 0xE9);
  outportb(0x42, 0x08);
  outportb(0x61, 0x03);
  EXPECT_TRUE(SdlLoaded());
  outportb(0x61, 0x00);
  audioplat::CloseSpeakerOutput();
}

}  // namespace
