// A new game: a seeded, reproducible galaxy with several empires.
#pragma once
#include <cstdint>
#include "state.h"

namespace zdsim {

struct NewGameOptions {
  uint64_t seed = 1;
  int size = 27;        // 18, 27, 36 or 45
  int planets = 20;     // 1..125
  int fleets = 8;       // 0..500
  int starbases = 3;    // 0..200
  int empires = 5;      // 2..30
  int year = 3012;
};

// Throws std::invalid_argument when an option is out of range.
State NewGame(const NewGameOptions& o);

// Small deterministic generator, the same on every platform.
class Random {
 public:
  explicit Random(uint64_t seed) : s_(seed) {}
  uint64_t Next();
  int Below(int n) { return n <= 0 ? 0 : int(Next() % uint64_t(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
 private:
  uint64_t s_;
};

}  // namespace zdsim
