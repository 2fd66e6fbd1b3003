#include "gzipbytes.h"

#include <libdeflate.h>
#include <zlib.h>

#include <memory>

namespace {

constexpr int GzipWindow = 15 + 16;  // the largest window, with the gzip header and trailer
// libdeflate's fastest level: files a few percent larger than zlib's level 3 in less than
// half its time, and the least memory (scripts/bench-builder measures the build with it).
constexpr int KeepLevel = 1;

}  // namespace

bool GzipBytes(std::string_view in, std::string& out) {
  std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> c(
      libdeflate_alloc_compressor(KeepLevel), libdeflate_free_compressor);
  if (!c) return false;
  // Room for the worst case, of which only what the output needs is ever touched.
  const std::size_t bound = libdeflate_gzip_compress_bound(c.get(), in.size());
  std::unique_ptr<char[]> room(new char[bound]);
  const std::size_t n = libdeflate_gzip_compress(c.get(), in.data(), in.size(), room.get(), bound);
  if (n == 0) return false;
  out.assign(room.get(), n);
  return true;
}

bool GunzipBytes(const std::string& in, std::string& out, std::size_t limit) {
  GunzipReader reader(in);
  out.clear();
  char buf[1 << 15];
  while (const std::size_t n = reader.Read(buf, sizeof buf)) {
    out.append(buf, n);
    if (out.size() > limit) return false;
  }
  return reader.Whole();
}

GunzipReader::GunzipReader(std::string_view packed) : s_(new z_stream{}) {
  s_->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  s_->avail_in = static_cast<uInt>(packed.size());
  ended_ = inflateInit2(s_, GzipWindow) != Z_OK;
}

GunzipReader::~GunzipReader() {
  inflateEnd(s_);
  delete s_;
}

std::size_t GunzipReader::Read(char* to, std::size_t room) {
  std::size_t got = 0;
  while (!ended_ && got < room) {
    s_->next_out = reinterpret_cast<Bytef*>(to + got);
    s_->avail_out = static_cast<uInt>(room - got);
    const int rc = inflate(s_, Z_NO_FLUSH);
    got = room - s_->avail_out;
    if (rc != Z_OK) {
      ended_ = true;
      whole_ = rc == Z_STREAM_END && s_->avail_in == 0;  // Z_BUF_ERROR: cut short
    }
  }
  return got;
}
