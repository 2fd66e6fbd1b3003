// Whole files compressed in memory, in the gzip format (so that zcat reads a kept turn).
#pragma once

#include <cstddef>
#include <string>

bool GzipBytes(const std::string& in, std::string& out);
// False for anything but one whole gzip stream whose contents fit in `limit` bytes.
bool GunzipBytes(const std::string& in, std::string& out, std::size_t limit);
