#include "speaker.h"

#include <mutex>

#include "pit.h"

namespace pcplat {
namespace {

constexpr uint8_t GateBits = 0x03;  // timer 2 gate, speaker data

class SpeakerGate : public PortDevice {
 public:
  explicit SpeakerGate(Pit& pit) : pit_(pit) {}

  uint8_t In(uint16_t) override {
    std::lock_guard<std::mutex> lock(mu_);
    // Bits 0-3 read back as written; bit 5 is counter 2's output.
    uint8_t v = latch_ & 0x0F;
    if (pit_.Counter2Output(latch_ & 0x01)) v |= 0x20;
    return v;
  }

  void Out(uint16_t, uint8_t value) override {
    {
      std::lock_guard<std::mutex> lock(mu_);
      latch_ = value;
    }
    Update();
  }

  // Works out the sound from the gate and the timer and tells the sink when it changes.
  void Update() {
    std::lock_guard<std::mutex> lock(mu_);
    uint32_t period = pit_.Counter2Period();
    double hz = (latch_ & GateBits) == GateBits && period ? double(PitClockHz) / period : 0.0;
    if (hz == hz_) return;
    hz_ = hz;
    Sink().Play(hz);
  }

  double Hz() {
    std::lock_guard<std::mutex> lock(mu_);
    return hz_;
  }

  bool Heard() {
    std::lock_guard<std::mutex> lock(mu_);
    return Sink().Heard();
  }

  void SetSink(audioplat::ToneSink* sink) {
    std::lock_guard<std::mutex> lock(mu_);
    if (hz_ != 0) Sink().Play(0);
    sink_ = sink;
    if (hz_ != 0) Sink().Play(hz_);
  }

 private:
  // The host output is opened only when something is first played on it.
  audioplat::ToneSink& Sink() { return sink_ ? *sink_ : audioplat::SpeakerOutput(); }

  Pit& pit_;
  std::mutex mu_;
  uint8_t latch_ = 0;
  double hz_ = 0;
  audioplat::ToneSink* sink_ = nullptr;
};

struct Board {
  Pit pit;
  SpeakerGate gate{pit};
};

Board& TheBoard() {
  static Board* board = new Board;  // lives to the very end: exit hooks may still play
  return *board;
}

}  // namespace

void InstallSpeaker() {
  static std::once_flag once;
  std::call_once(once, [] {
    Board& b = TheBoard();
    b.pit.OnCounter2Change([&b] { b.gate.Update(); });
    MapPorts(PitCounter0, PitControl, &b.pit);
    MapPorts(SpeakerGatePort, SpeakerGatePort, &b.gate);
  });
}

double SpeakerHz() { return TheBoard().gate.Hz(); }

bool SpeakerHeard() { return TheBoard().gate.Heard(); }

void SetSpeakerSink(audioplat::ToneSink* sink) { TheBoard().gate.SetSink(sink); }

}  // namespace pcplat
