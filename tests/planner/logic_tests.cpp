#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "zdcomm.h"

struct FatalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
[[noreturn]] void ErrorExit(const char* Text) { throw FatalError(Text); }

TEST(PlannerLogic, Placeholder) { SUCCEED(); }
