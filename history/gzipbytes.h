// Whole files compressed in memory, in the gzip format (so that zcat reads a kept turn).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

bool GzipBytes(std::string_view in, std::string& out);
// False for anything but one whole gzip stream whose contents fit in `limit` bytes.
bool GunzipBytes(const std::string& in, std::string& out, std::size_t limit);

struct z_stream_s;

// The contents of one gzip stream read piece by piece, so that they are never all in memory.
class GunzipReader {
 public:
  explicit GunzipReader(std::string_view packed);
  ~GunzipReader();
  GunzipReader(const GunzipReader&) = delete;
  GunzipReader& operator=(const GunzipReader&) = delete;
  // Up to `room` bytes of the contents into `to`; 0 at their end, or where they are damaged.
  std::size_t Read(char* to, std::size_t room);
  // Once Read gave 0: the stream ended whole, with nothing behind it.
  bool Whole() const { return whole_; }

 private:
  z_stream_s* s_;
  bool ended_ = false;
  bool whole_ = false;
};
