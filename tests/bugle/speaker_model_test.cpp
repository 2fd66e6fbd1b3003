// The timer and the speaker gate at port level: when the speaker sounds, and at what pitch.
#include <ostream>
#include <vector>

#include "pit.h"
#include "speaker_fixture.h"

namespace {

// One byte sent to one port. The order within a list matters, because the timer takes the low and
// high count bytes one after the other through the same port.
struct PortWrite {
  unsigned port;
  unsigned char value;
};

struct GateCase {
  const char* name;
  std::vector<PortWrite> writes;
  double hz;  // what the speaker sounds afterwards, 0 for silence
};
// GoogleTest finds this by argument type and prints the case's name in a failure instead of its
// raw bytes, so it has to stay in the struct's namespace.
void PrintTo(const GateCase& k, std::ostream* os) { *os << k.name; }


// 523 Hz: 1193181 / 523 = 2281 = 0x08E9.
const std::vector<PortWrite> Program523 = {{0x43, 0xB6}, {0x42, 0xE9}, {0x42, 0x08}};

// The first list is taken by value, so appending to it leaves Program523 unchanged for the other
// cases.
std::vector<PortWrite> Then(std::vector<PortWrite> a, const std::vector<PortWrite>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class GateTable : public SpeakerTest, public ::testing::WithParamInterface<GateCase> {};

// Each case starts from SetUp's state: gate off and counter 2 set to 0xB6 but still without a
// count. That is why opening the gate alone gives silence.
TEST_P(GateTable, SoundsAsThePcDoes) {
  for (const PortWrite& w : GetParam().writes) outportb(w.port, w.value);
  EXPECT_DOUBLE_EQ(pcplat::SpeakerHz(), GetParam().hz);
}

// The expected pitch is 1193181 over the count the bytes form: 0x1C then 0x06 is 0x061C = 1564, a
// lone high byte 0x10 is 0x1000 = 4096, and in BCD the digits 1000 mean one thousand.
INSTANTIATE_TEST_SUITE_P(
    Speaker, GateTable,
    ::testing::Values(
        GateCase{"SquareWaveWithBothBits", Then(Program523, {{0x61, 0x03}}), 1193181.0 / 2281},
        GateCase{"GateFirstThenCount", Then({{0x61, 0x03}}, Program523), 1193181.0 / 2281},
        GateCase{"TimerGateOnly", Then(Program523, {{0x61, 0x01}}), 0},
        GateCase{"SpeakerDataOnly", Then(Program523, {{0x61, 0x02}}), 0},
        GateCase{"BitsClearedAgain", Then(Program523, {{0x61, 0x03}, {0x61, 0x00}}), 0},
        GateCase{"OtherBitsDoNotMatter", Then(Program523, {{0x61, 0x0F}}), 1193181.0 / 2281},
        GateCase{"NothingProgrammed", {{0x61, 0x03}}, 0},
        GateCase{"LowByteOnlyWaitsForHigh", {{0x43, 0xB6}, {0x42, 0xE9}, {0x61, 0x03}}, 0},
        GateCase{"NewControlWordStopsCounter",
                 Then(Program523, {{0x61, 0x03}, {0x43, 0xB6}}), 0},
        GateCase{"Reprogrammed", Then(Then(Program523, {{0x61, 0x03}}),
                                      {{0x43, 0xB6}, {0x42, 0x1C}, {0x42, 0x06}}),
                 1193181.0 / 1564},
        GateCase{"ZeroCountIs65536", {{0x43, 0xB6}, {0x42, 0}, {0x42, 0}, {0x61, 3}},
                 1193181.0 / 65536},
        GateCase{"LowByteAccess", {{0x43, 0x96}, {0x42, 100}, {0x61, 3}}, 1193181.0 / 100},
        GateCase{"HighByteAccess", {{0x43, 0xA6}, {0x42, 0x10}, {0x61, 3}}, 1193181.0 / 4096},
        GateCase{"RateGeneratorMode2", {{0x43, 0xB4}, {0x42, 0xE9}, {0x42, 0x08}, {0x61, 3}},
                 1193181.0 / 2281},
        GateCase{"OneShotMode0IsSilent",
                 {{0x43, 0xB0}, {0x42, 0xE9}, {0x42, 0x08}, {0x61, 3}}, 0},
        GateCase{"BcdCount", {{0x43, 0xB7}, {0x42, 0x00}, {0x42, 0x10}, {0x61, 3}},
                 1193181.0 / 1000},
        GateCase{"Counter0IsNotTheSpeaker",
                 {{0x43, 0x36}, {0x40, 0xE9}, {0x40, 0x08}, {0x61, 3}}, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(SpeakerTest, RecordsEachChangeOnce) {
  // Loading the count while the gate is off makes no sound, so the recorder sees nothing until the
  // gate opens.
  for (const PortWrite& w : Program523) outportb(w.port, w.value);
  outportb(0x61, 0x03);
  outportb(0x61, 0x03);  // no change
  clock.Advance(400);
  outportb(0x61, 0x00);
  ASSERT_EQ(recorder.changes.size(), 2u);
  EXPECT_EQ(recorder.changes[0].ms, 0u);
  EXPECT_DOUBLE_EQ(recorder.changes[0].hz, 1193181.0 / 2281);
  EXPECT_EQ(recorder.changes[1].ms, 400u);
  EXPECT_EQ(recorder.changes[1].hz, 0);
}

TEST_F(SpeakerTest, GatePortReadsBack) {
  outportb(0x61, 0x0C);
  EXPECT_EQ(inportb(0x61), 0x0C | 0x20);  // counter 2's output idles high
  for (const PortWrite& w : Program523) outportb(w.port, w.value);
  outportb(0x61, 0x03);
  // The mask leaves out bit 5, which moves with the running counter.
  EXPECT_EQ(inportb(0x61) & 0x0F, 0x03);
  outportb(0x61, inportb(0x61) & ~3);
  EXPECT_EQ(inportb(0x61) & 0x0F, 0x00);
}

TEST_F(SpeakerTest, Bit5FollowsCounter2Output) {
  // At 1193181 Hz, 1 ms is about 1193.18 clocks.
  outportb(0x43, 0xB6);  // 1193 clocks a period: 1 ms is just over one period
  outportb(0x42, 1193 & 0xFF);
  outportb(0x42, 1193 >> 8);
  outportb(0x61, 0x00);
  clock.Advance(1);
  EXPECT_EQ(inportb(0x61) & 0x20, 0x20);  // gate low holds the output high
  outportb(0x61, 0x01);
  clock.Advance(1);  // 2386 clocks in: the start of a period, high
  EXPECT_EQ(inportb(0x61) & 0x20, 0x20);
  // The gate stays on, and the new count starts a fresh period. A square wave is high for its
  // first 2000 clocks here, so 2386 falls in the low half.
  outportb(0x43, 0xB6);  // a longer period: 4000 clocks
  outportb(0x42, 4000 & 0xFF);
  outportb(0x42, 4000 >> 8);
  clock.Advance(2);  // 2386 clocks of 4000: the second half, low
  EXPECT_EQ(inportb(0x61) & 0x20, 0);
}

TEST_F(SpeakerTest, CounterLatchReadsTheRunningCount) {
  // Mode 2 counts down by one a clock, so the count read is the start value less the clocks
  // elapsed.
  outportb(0x43, 0xB4);  // counter 2, mode 2, count 1000
  outportb(0x42, 1000 & 0xFF);
  outportb(0x42, 1000 >> 8);
  outportb(0x43, 0x80);  // latch counter 2
  clock.Advance(1);      // the latch holds while time goes on
  // The low byte comes first: 0xE8, then 0x03. Both must be read to release the latch before the
  // next one.
  int latched = inportb(0x42);
  latched |= inportb(0x42) << 8;
  EXPECT_EQ(latched, 1000);
  outportb(0x43, 0x80);  // 1 ms = 1193 timer clocks later
  int now = inportb(0x42);
  now |= inportb(0x42) << 8;
  // 1193 clocks are one full round of 1000 and 193 more, which leaves 807.
  EXPECT_EQ(now, 1000 - 1193 % 1000);
}

}  // namespace
