// Plays one bugle call so that a person can hear it: bugle_demo N (0 Reveille .. 6 Taps)
// sounds it through the host output (ZDH_SPEAKER: sdl by default, wav:PATH, off); ESC stops
// it. bugle_demo N FILE.wav writes the call to FILE.wav at once, on a virtual clock.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bugle.h"
#include "clock.h"
#include "conio.h"
#include "speaker.h"
#include "wavoutput.h"
#include "zdhinout.h"

[[noreturn]] void ErrorExit(const char* Text) {
  std::fprintf(stderr, "%s\n", Text);
  std::exit(3);
}

namespace {

const char* const Names[] = {"Reveille", "MessCall", "Retreat", "Drill",
                             "Recall",   "Assembly", "Taps"};

class NoKeys : public dosplat::Keyboard {
 public:
  bool Hit() override { return false; }
  int Get() override { return 27; }
};

}  // namespace

int main(int argc, char** argv) {
  char* end = nullptr;
  long n = argc >= 2 ? std::strtol(argv[1], &end, 10) : -1;
  if (argc < 2 || argc > 3 || *end || n < 0 || n > 6) {
    std::fprintf(stderr, "usage: %s N [FILE.wav]   N: 0 Reveille, 1 MessCall, 2 Retreat, "
                         "3 Drill, 4 Recall, 5 Assembly, 6 Taps\n", argv[0]);
    return 2;
  }
  BugleNumber = static_cast<int>(n);
  if (argc == 3) {
    dosplat::VirtualClock clock;
    NoKeys keys;
    dosplat::InstallClock(&clock);
    dosplat::InstallKeyboard(&keys);
    audioplat::WavOutput wav(argv[2]);
    if (!wav.Ok()) {
      std::fprintf(stderr, "cannot write %s: %s\n", argv[2], std::strerror(errno));
      return 1;
    }
    pcplat::InstallSpeaker();
    pcplat::SetSpeakerSink(&wav);
    Bugle();
    pcplat::SetSpeakerSink(nullptr);
    wav.Flush();
    std::printf("%s: %.3f s written to %s\n", Names[n], clock.Millis() / 1000.0, argv[2]);
    return 0;
  }
  std::printf("%s. The bugle call can be terminate by pressing ESC.\n", Names[n]);
  std::fflush(stdout);
  uint64_t start = dosplat::CurrentClock().Millis();
  Bugle();
  std::printf("\r%.1f s\n", (dosplat::CurrentClock().Millis() - start) / 1000.0);
  return 0;
}
