// A whole file's bytes, as the kept turns are read and written.
#pragma once

#include <cstddef>
#include <string>

// False when the file cannot be opened or read (errno says why: EINVAL for anything but a
// plain file, which is never waited for). Reading stops once more than `limit` bytes are in:
// a file that large is not one the caller can use.
bool ReadWhole(const std::string& name, std::string& out, std::size_t limit = std::string::npos);
