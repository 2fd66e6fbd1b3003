// The driver's fatal exit, for test binaries: it throws, carrying the message.
#include <stdexcept>
#include <string>

#include "zdcomm.h"

[[noreturn]] void ErrorExit(const char* Text) { throw std::runtime_error(std::string("ErrorExit: ") + Text); }
