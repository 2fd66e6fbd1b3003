#include "gzipbytes.h"

#include <zlib.h>

namespace {

constexpr int GzipWindow = 15 + 16;  // the largest window, with the gzip header and trailer
// Nearly the size of the default level at half its time (scripts/bench-builder measures it).
constexpr int KeepLevel = 3;

}  // namespace

bool GzipBytes(const std::string& in, std::string& out) {
  z_stream s{};
  if (deflateInit2(&s, KeepLevel, Z_DEFLATED, GzipWindow, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK)
    return false;
  out.resize(deflateBound(&s, static_cast<uLong>(in.size())));
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  s.avail_in = static_cast<uInt>(in.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return rc == Z_STREAM_END;
}

bool GunzipBytes(const std::string& in, std::string& out, std::size_t limit) {
  z_stream s{};
  if (inflateInit2(&s, GzipWindow) != Z_OK) return false;
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  s.avail_in = static_cast<uInt>(in.size());
  out.clear();
  char buf[1 << 15];
  int rc = Z_OK;
  while (rc == Z_OK) {
    s.next_out = reinterpret_cast<Bytef*>(buf);
    s.avail_out = sizeof buf;
    rc = inflate(&s, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out.append(buf, sizeof buf - s.avail_out);
    if (out.size() > limit) rc = Z_MEM_ERROR;
    if (rc == Z_OK && s.avail_in == 0 && s.avail_out != 0) rc = Z_BUF_ERROR;  // cut short
  }
  const bool whole = rc == Z_STREAM_END && s.avail_in == 0;
  inflateEnd(&s);
  return whole;
}
