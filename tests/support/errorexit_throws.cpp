/*
 * Implements ErrorExit by throwing its text, so callers unwind instead of continuing.
 */
#include "errorexit_throws.h"

#include "zdcomm.h"

[[noreturn]] void ErrorExit(const char* Text) { throw zdtest::FatalExit(Text); }
