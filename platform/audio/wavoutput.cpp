/*
 * Records the tone as a WAV file whose length follows the current clock. Nothing is written while
 * a tone merely lasts: Play first calls Flush, which fills in the samples due since the last
 * write, and then changes the frequency. Each Flush that adds samples ends by rewriting the header
 * at offset 0. The destructor flushes once more, so the last tone gets its full length.
 */
#include "wavoutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "clock.h"

namespace audioplat {
namespace {

void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

bool WriteAll(int fd, const void* data, std::size_t n, off_t at) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t k = pwrite(fd, p, n, at);
    if (k < 0) return false;
    p += k;
    n -= static_cast<std::size_t>(k);
    at += k;
  }
  return true;
}

constexpr uint32_t HeaderSize = 44;
// Samples go to the file as the host stores them: WAV wants little-endian.
static_assert(std::endian::native == std::endian::little);

}  // namespace

WavOutput::WavOutput(const std::string& path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  startMs_ = dosplat::CurrentClock().Millis();
  if (fd_ >= 0) WriteHeader();
}

WavOutput::~WavOutput() {
  if (fd_ < 0) return;
  Flush();
  ::close(fd_);
}

void WavOutput::WriteHeader() {
  uint8_t h[HeaderSize];
  // Two bytes per sample, capped so that the 32-bit size fields cannot wrap when 36 is added
  // below.
  uint64_t bytes64 = written_ * 2;
  uint32_t bytes = bytes64 > 0xFFFFFFFFull - HeaderSize ? 0xFFFFFFFFu - HeaderSize
                                                        : static_cast<uint32_t>(bytes64);
  std::memcpy(h, "RIFF", 4);
  Put32(h + 4, 36 + bytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);  // PCM
  Put16(h + 22, 1);  // mono
  Put32(h + 24, Rate);
  Put32(h + 28, Rate * 2);
  Put16(h + 32, 2);
  Put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, bytes);
  WriteAll(fd_, h, sizeof h, 0);
}

void WavOutput::Flush() {
  if (fd_ < 0) return;
  uint64_t now = dosplat::CurrentClock().Millis();
  // Counted from the start rather than from the last flush, so rounding never adds up: 15 ms gives
  // 661 samples, 30 ms gives 1323.
  uint64_t target = now > startMs_ ? (now - startMs_) * Rate / 1000 : 0;
  if (target <= written_) return;
  int16_t buf[4096];
  while (written_ < target) {
    std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(target - written_, 4096));
    wave_.Fill(buf, n);
    if (!WriteAll(fd_, buf, n * 2, static_cast<off_t>(HeaderSize + written_ * 2))) {
      ::close(fd_);  // a full disk ends the recording; what was written stays valid
      fd_ = -1;
      return;
    }
    written_ += n;
  }
  WriteHeader();
}

void WavOutput::Play(double hz) {
  // Must come before SetHz, or the time already past would be written with the new frequency.
  Flush();
  wave_.SetHz(hz);
}

}  // namespace audioplat
