// Test support: the fatal exit of a test binary throws, so a test can see the message.
// Link zd_test_errorexit to get that ErrorExit.
#pragma once

#include <stdexcept>

namespace zdtest {
struct FatalExit : std::runtime_error {
  using std::runtime_error::runtime_error;
};
}  // namespace zdtest
