// The WAV output of a whole call, measured from the file: each note's pitch from its zero
// crossings and its length from its samples.
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "bugle.h"
#include "speaker_fixture.h"
#include "wavoutput.h"
#include "zdhinout.h"

namespace {

struct Wav {
  int rate = 0, channels = 0, bits = 0;
  uint32_t riffSize = 0;
  std::vector<int16_t> samples;
};

uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

Wav ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
  Wav w;
  if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVEfmt ", 8) ||
      std::memcmp(b.data() + 36, "data", 4))
    return w;
  w.riffSize = Le32(&b[4]);
  w.channels = b[22] | b[23] << 8;
  w.rate = static_cast<int>(Le32(&b[24]));
  w.bits = b[34] | b[35] << 8;
  uint32_t bytes = Le32(&b[40]);
  if (bytes > b.size() - 44) return w;
  w.samples.resize(bytes / 2);
  std::memcpy(w.samples.data(), b.data() + 44, bytes);
  return w;
}

struct Measured {
  double hz;
  double ms;
};

// Stretches of sound between silences, with the pitch from the sign changes inside each.
std::vector<Measured> MeasureNotes(const Wav& w) {
  std::vector<Measured> notes;
  std::size_t i = 0, n = w.samples.size();
  while (i < n) {
    if (w.samples[i] == 0) {
      ++i;
      continue;
    }
    std::size_t start = i;
    int crossings = 0;
    for (++i; i < n && w.samples[i] != 0; ++i)
      crossings += (w.samples[i] > 0) != (w.samples[i - 1] > 0);
    double seconds = double(i - start) / w.rate;
    notes.push_back({crossings / 2.0 / seconds, seconds * 1000});
  }
  return notes;
}

class WavTest : public SpeakerTest {
 protected:
  void TearDown() override {
    SpeakerTest::TearDown();
    std::remove(path.c_str());
  }
  std::string path = ::testing::TempDir() + "bugle-" + std::to_string(getpid()) + ".wav";
};

TEST_F(WavTest, TapsMeasuresRightFromTheFile) {
  auto wav = std::make_unique<audioplat::WavOutput>(path);
  ASSERT_TRUE(wav->Ok());
  pcplat::SetSpeakerSink(wav.get());
  BugleNumber = 6;
  Bugle();
  pcplat::SetSpeakerSink(&recorder);
  wav.reset();  // flushes up to now: the last gap too

  Wav w = ReadWav(path);
  ASSERT_EQ(w.rate, 44100);
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.bits, 16);
  EXPECT_EQ(w.riffSize, 36 + w.samples.size() * 2);
  EXPECT_EQ(w.samples.size(), 12688u * 44100 / 1000);  // the file follows the clock

  const int freqs[] = {392, 392, 523, 392, 523, 659, 392, 523, 659, 392, 523, 659,
                       392, 523, 659, 523, 659, 784, 659, 523, 392, 392, 392, 523};
  const int lengths[] = {300, 100, 1200, 300, 100, 1200, 200, 200, 400, 200, 200, 400,
                         200, 200, 1200, 300, 100, 800, 400, 400, 1200, 300, 100, 1200};
  auto notes = MeasureNotes(w);
  ASSERT_EQ(notes.size(), std::size(freqs));
  for (std::size_t k = 0; k < notes.size(); ++k) {
    SCOPED_TRACE("note " + std::to_string(k + 1));
    // A square wave's crossings give its pitch to within one cycle over the note.
    EXPECT_NEAR(notes[k].hz, TimerHz(freqs[k]), 1000.0 / lengths[k] + 0.5);
    EXPECT_NEAR(notes[k].ms, lengths[k], 0.05);
  }
}

TEST_F(WavTest, HeaderIsWholeWhileStillRecording) {
  audioplat::WavOutput wav(path);
  ASSERT_TRUE(wav.Ok());
  wav.Play(440);
  clock.Advance(250);
  wav.Play(0);  // the file is complete up to here without closing it
  Wav w = ReadWav(path);
  ASSERT_EQ(w.samples.size(), 250u * 441 / 10);
  auto notes = MeasureNotes(w);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NEAR(notes[0].hz, 440, 4.5);
}

}  // namespace
