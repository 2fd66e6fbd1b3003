// Test support: an ErrorExit that throws, so a test can see the message of a fatal exit.
#pragma once

#include <stdexcept>
#include <string>

namespace zdtest {
struct FatalExit : std::runtime_error {
  using std::runtime_error::runtime_error;
};
}  // namespace zdtest

// Define once per test binary: ZDTEST_THROWING_ERROREXIT
#define ZDTEST_THROWING_ERROREXIT \
  [[noreturn]] void ErrorExit(const char* Text) { throw zdtest::FatalExit(Text); }
