// Sending all of a buffer: on a non-blocking socket, and to a file.
#pragma once

#include <cstddef>

namespace zdproxy {

// Sends every byte, waiting up to `waitMs` each time the peer's buffer is full. False when the
// peer is gone or takes nothing for that long; what was not sent is dropped.
bool SendAll(int fd, const char* bytes, std::size_t n, int waitMs);

// Writes every byte to a blocking descriptor (a file), again after a signal; false when it
// takes no more.
bool WriteAllToFile(int fd, const char* bytes, std::size_t n);

}  // namespace zdproxy
