// Choosing the host output from ZDH_SPEAKER.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "tone.h"
#include "wavoutput.h"

namespace {

struct OutputCase {
  const char* name;
  std::string choice;
  bool wav;             // a WAV file is written
  const char* problem;  // part of the explanation, or "" for none
  bool heard;           // what is played reaches anyone
};
void PrintTo(const OutputCase& k, std::ostream* os) { *os << k.name; }


class OutputChoice : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputChoice, FromTheSetting) {
  const OutputCase& k = GetParam();
  std::string problem = "stale";
  auto out = audioplat::OpenOutput(k.choice, &problem);
  ASSERT_TRUE(out);
  out->Play(440);  // never fails, whatever the output
  out->Play(0);
  EXPECT_EQ(dynamic_cast<audioplat::WavOutput*>(out.get()) != nullptr, k.wav);
  EXPECT_EQ(out->Heard(), k.heard);
  if (*k.problem)
    EXPECT_NE(problem.find(k.problem), std::string::npos) << problem;
  else
    EXPECT_EQ(problem, "");
  out.reset();
  if (k.wav) std::remove(k.choice.substr(4).c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Speaker, OutputChoice,
    ::testing::Values(
        OutputCase{"Off", "off", false, "", false},
        OutputCase{"WavFile", "wav:" + ::testing::TempDir() + "out-" + std::to_string(getpid()) + ".wav",
                   true, "", true},
        OutputCase{"WavWithoutName", "wav:", false, "needs a file name", false},
        OutputCase{"WavUnwritable", "wav:/nonexistent-dir/x.wav", false, "cannot write /nonexistent-dir/x.wav",
                   false},
        OutputCase{"Unknown", "beeper", false, "unknown output \"beeper\"", false}),
    [](const auto& info) { return info.param.name; });

TEST(SdlOutput, NoAudioDeviceIsSilenceNotAnError) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string problem;
  auto out = audioplat::OpenOutput("sdl", &problem);
  ASSERT_TRUE(out);
  out->Play(523);
  out->Play(0);
  EXPECT_FALSE(problem.empty());  // told to the caller, who keeps quiet about it
  EXPECT_FALSE(out->Heard());
  unsetenv("SDL_AUDIODRIVER");
}

// SDL's dummy driver opens a device that plays nowhere: nobody hears it.
TEST(SdlOutput, TheDummyDriverIsNotHeard) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string problem;
  auto out = audioplat::OpenOutput("sdl", &problem);
  unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(out);
  if (!problem.empty()) GTEST_SKIP() << "SDL2 opened no dummy device: " << problem;
  EXPECT_FALSE(out->Heard());
}

}  // namespace
