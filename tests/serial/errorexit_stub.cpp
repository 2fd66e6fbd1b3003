// The fatal exit for the serial tests: it throws, so a test sees the message.
#include <stdexcept>
#include <string>

#include "zdcomm.h"

[[noreturn]] void ErrorExit(const char* Text) { throw std::runtime_error(std::string("ErrorExit: ") + Text); }
