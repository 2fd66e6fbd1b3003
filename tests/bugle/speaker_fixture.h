// Shared by the speaker suites: a virtual clock, scripted keys and a recording of the speaker.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "clock.h"
#include "conio.h"
#include "iobus.h"
#include "pit.h"
#include "speaker.h"

// What the speaker did: each change of its sound with the virtual time it happened at.
class SpeakerRecorder : public audioplat::ToneSink {
 public:
  struct Change {
    uint64_t ms;
    double hz;
  };
  // One stretch of sound: from a change to a frequency until the next change.
  struct Sounded {
    double hz;
    uint64_t start;
    uint64_t length;
  };

  void Play(double hz) override { changes.push_back({dosplat::CurrentClock().Millis(), hz}); }

  std::vector<Sounded> Notes() const {
    std::vector<Sounded> notes;
    for (std::size_t i = 0; i < changes.size(); ++i) {
      if (changes[i].hz == 0) continue;
      uint64_t end = i + 1 < changes.size() ? changes[i + 1].ms : UINT64_MAX;
      notes.push_back({changes[i].hz, changes[i].ms, end - changes[i].ms});
    }
    return notes;
  }

  std::vector<Change> changes;
};

// Keys that arrive at given virtual times; a wait for a key that never comes fails the test.
class TimedKeys : public dosplat::Keyboard {
 public:
  void Add(uint64_t atMs, int key) { keys_.push_back({atMs, key}); }
  bool Hit() override {
    return next_ < keys_.size() && dosplat::CurrentClock().Millis() >= keys_[next_].first;
  }
  int Get() override {
    if (!Hit()) throw std::runtime_error("a key was read that nobody pressed");
    return keys_[next_++].second;
  }
  std::size_t Left() const { return keys_.size() - next_; }

 private:
  std::vector<std::pair<uint64_t, int>> keys_;
  std::size_t next_ = 0;
};

// The frequency the timer really produces for a note: 1193181 over the rounded-down divisor.
inline double TimerHz(int freq) { return 1193181.0 / (1193181 / freq); }

class SpeakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dosplat::InstallClock(&clock);
    dosplat::InstallKeyboard(&keys);
    pcplat::InstallSpeaker();
    pcplat::SetSpeakerSink(&recorder);
    outportb(pcplat::SpeakerGatePort, 0);  // speaker off, counter 2 waiting for a count
    outportb(pcplat::PitControl, 0xB6);
    recorder.changes.clear();
  }
  void TearDown() override {
    outportb(pcplat::SpeakerGatePort, 0);
    pcplat::SetSpeakerSink(nullptr);
    dosplat::InstallKeyboard(nullptr);
    dosplat::InstallClock(nullptr);
  }

  dosplat::VirtualClock clock;
  TimedKeys keys;
  SpeakerRecorder recorder;
};
