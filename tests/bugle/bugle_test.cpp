// The bugle calls as the speaker plays them, under the virtual clock.
#include <cmath>
#include <ostream>
#include <vector>

#include "bugle.h"
#include "phasescreens.h"
#include "speaker_fixture.h"
#include "zdhinout.h"

namespace {

struct Expected {
  int freq;
  uint64_t length;
};

using BugleTest = SpeakerTest;

void ExpectNotes(const std::vector<SpeakerRecorder::Sounded>& got,
                 const std::vector<Expected>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("note " + std::to_string(i + 1));
    EXPECT_DOUBLE_EQ(got[i].hz, TimerHz(want[i].freq));
    EXPECT_EQ(got[i].length, want[i].length);
  }
}

// Taps with a whole note of 1600 ms: Ed 300, S 100, Hd 1200, E 200, Q 400, H 800.
const std::vector<Expected> TapsScore = {
    {392, 300}, {392, 100}, {523, 1200}, {392, 300}, {523, 100}, {659, 1200},
    {392, 200}, {523, 200}, {659, 400},  {392, 200}, {523, 200}, {659, 400},
    {392, 200}, {523, 200}, {659, 1200}, {523, 300}, {659, 100}, {784, 800},
    {659, 400}, {523, 400}, {392, 1200}, {392, 300}, {392, 100}, {523, 1200}};

TEST(SetTime, LengthsFromTheWholeNote) {
  struct Case {
    int full, h, q, e, s, hd, qd, ed;
  };
  for (Case k : {Case{1600, 800, 400, 200, 100, 1200, 600, 300},
                 Case{1200, 600, 300, 150, 75, 900, 450, 225},
                 Case{900, 450, 225, 112, 56, 675, 337, 168}}) {
    SCOPED_TRACE(k.full);
    SetTime(k.full);
    EXPECT_EQ(F, k.full);
    EXPECT_EQ(H, k.h);
    EXPECT_EQ(Q, k.q);
    EXPECT_EQ(E, k.e);
    EXPECT_EQ(S, k.s);
    EXPECT_EQ(Hd, k.hd);
    EXPECT_EQ(Qd, k.qd);
    EXPECT_EQ(Ed, k.ed);
  }
}

TEST_F(BugleTest, TapsNoteByNoteWithGaps) {
  Taps();
  auto notes = recorder.Notes();
  ExpectNotes(notes, TapsScore);
  for (std::size_t i = 1; i < notes.size(); ++i)
    EXPECT_EQ(notes[i].start - (notes[i - 1].start + notes[i - 1].length), 62u) << "gap " << i;
  EXPECT_EQ(clock.Millis(), notes.back().start + notes.back().length + 62);
  EXPECT_EQ(pcplat::SpeakerHz(), 0);
}

TEST_F(BugleTest, BugleNumberSixPlaysTapsAndLeavesZero) {
  BugleNumber = 6;
  Bugle();
  ExpectNotes(recorder.Notes(), TapsScore);
  EXPECT_EQ(BugleNumber, 0);
}

TEST_F(BugleTest, RestIsSilenceForItsLength) {
  Drill();  // note 13 is a rest of an eighth (112 ms) between c E and g E
  auto notes = recorder.Notes();
  ASSERT_EQ(notes.size(), 37u);
  EXPECT_EQ(notes[11].length, 112u);
  EXPECT_EQ(notes[12].start - (notes[11].start + notes[11].length), 62u + 112u + 62u);
}

TEST_F(BugleTest, MessCallTripletsLast37ms) {
  MessCall();
  int triplets = 0;
  for (const auto& n : recorder.Notes()) triplets += n.length == 37;
  EXPECT_EQ(triplets, 9);
}

TEST_F(BugleTest, EscDuringFirstNoteOfRetreatEndsAfterIt) {
  keys.Add(100, 27);
  BugleNumber = 2;
  Bugle();
  ExpectNotes(recorder.Notes(), {{523, 400}});
  EXPECT_EQ(clock.Millis(), 400u);  // no gap after the note
  EXPECT_EQ(recorder.changes.back().hz, 0);
  EXPECT_EQ(keys.Left(), 0u);
  EXPECT_EQ(BugleNumber, 3);
}

struct Press {
  const char* name;
  std::vector<int> keys;
};
void PrintTo(const Press& k, std::ostream* os) { *os << k.name; }


class OtherKeys : public SpeakerTest, public ::testing::WithParamInterface<Press> {};

TEST_P(OtherKeys, AreSwallowedAndTheCallGoesOn) {
  for (int k : GetParam().keys) keys.Add(100, k);
  BugleNumber = 6;
  Bugle();
  ExpectNotes(recorder.Notes(), TapsScore);
  EXPECT_EQ(clock.Millis(), 12688u);
  EXPECT_EQ(keys.Left(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Bugle, OtherKeys,
                         ::testing::Values(Press{"Letter", {'x'}}, Press{"Enter", {13}},
                                           Press{"UpArrow", {0, 72}},
                                           // an extended key whose scan code is ESC's value
                                           Press{"ExtendedLikeEsc", {0, 27}}),
                         [](const auto& info) { return info.param.name; });

struct CallLength {
  const char* name;
  int number;
  int notes;    // sounded notes; the rest of the call's notes are rests
  int tenths;   // the call's length in tenths of a second
};
void PrintTo(const CallLength& k, std::ostream* os) { *os << k.name; }


class CallLengths : public SpeakerTest, public ::testing::WithParamInterface<CallLength> {};

TEST_P(CallLengths, WholeCallLastsItsFigure) {
  const CallLength& k = GetParam();
  BugleNumber = k.number;
  Bugle();
  EXPECT_EQ(static_cast<int>(recorder.Notes().size()), k.notes);
  EXPECT_EQ(std::lround(clock.Millis() / 100.0), k.tenths) << clock.Millis() << " ms";
  EXPECT_EQ(pcplat::SpeakerHz(), 0);
  EXPECT_EQ(BugleNumber, (k.number + 1) % 7);
}

INSTANTIATE_TEST_SUITE_P(Bugle, CallLengths,
                         ::testing::Values(CallLength{"Reveille", 0, 62, 137},
                                           CallLength{"MessCall", 1, 39, 82},
                                           CallLength{"Retreat", 2, 58, 213},
                                           CallLength{"Drill", 3, 37, 57},
                                           CallLength{"Recall", 4, 34, 66},
                                           CallLength{"Assembly", 5, 26, 54},
                                           CallLength{"Taps", 6, 24, 127}),
                         [](const auto& info) { return info.param.name; });

// A clock whose waits fail once time has reached a point: a fatal error in the middle of a note.
class FailingClock : public dosplat::VirtualClock {
 public:
  explicit FailingClock(uint64_t atMs) : atMs_(atMs) {}
  void Sleep(unsigned ms) override {
    if (Millis() + ms > atMs_) {
      Advance(atMs_ - Millis());
      throw std::runtime_error("fatal");
    }
    VirtualClock::Sleep(ms);
  }

 private:
  uint64_t atMs_;
};

TEST_F(BugleTest, SpeakerIsOffHoweverTheCallEnds) {
  FailingClock failing(1000);
  dosplat::InstallClock(&failing);
  BugleNumber = 6;
  EXPECT_THROW(Bugle(), std::runtime_error);
  ASSERT_EQ(recorder.changes.size(), 6u);  // g, g, then c cut short at 1000 ms
  EXPECT_DOUBLE_EQ(recorder.changes[4].hz, TimerHz(523));
  EXPECT_EQ(recorder.changes.back().ms, 1000u);
  EXPECT_EQ(recorder.changes.back().hz, 0);
  EXPECT_EQ(pcplat::SpeakerHz(), 0);
  EXPECT_EQ(inportb(0x61) & 3, 0);
}

}  // namespace

namespace {

TEST_F(BugleTest, EndScreenPlaysTheCall) {
  BugleNumber = 3;
  ExitMsg();
  EXPECT_EQ(recorder.Notes().size(), 37u);  // Drill, without its rest
  EXPECT_EQ(std::lround(clock.Millis() / 100.0), 57);
  EXPECT_EQ(BugleNumber, 4);
}

// A sink that takes the sound and plays it nowhere, as the speaker turned off does.
class Unheard : public audioplat::ToneSink {
 public:
  void Play(double) override { ++played; }
  bool Heard() override { return false; }
  int played = 0;
};

// The end screen plays the call only where it can be heard; elsewhere it does not wait.
TEST_F(BugleTest, TheEndScreenWaitsForTheCallOnlyWhereItIsHeard) {
  for (bool heard : {true, false}) {
    SCOPED_TRACE(heard ? "heard" : "not heard");
    Unheard nowhere;
    if (!heard) pcplat::SetSpeakerSink(&nowhere);
    recorder.changes.clear();
    BugleNumber = 5;   // Assembly, 5.4 s
    const uint64_t start = clock.Millis();
    testing::internal::CaptureStdout();
    ExitMsg();
    std::fflush(stdout);
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_NE(shown.find("insure a clean termination of Zephran Dominion."), std::string::npos);
    EXPECT_EQ(shown.find("The bugle call can be terminate by pressing ESC.") != std::string::npos,
              heard);
    if (heard) {
      EXPECT_EQ(recorder.Notes().size(), 26u);
      EXPECT_GT(clock.Millis() - start, 5000u);
    } else {
      EXPECT_EQ(nowhere.played, 0);
      EXPECT_EQ(clock.Millis(), start);
    }
    pcplat::SetSpeakerSink(&recorder);
  }
}

}  // namespace
