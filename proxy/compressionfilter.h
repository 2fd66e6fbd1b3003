// Compression is never agreed on this gateway's connections, yet the telnet library starts
// decompressing at the first COMPRESS2 subnegotiation it parses, agreed or not, and then takes
// plain text for a broken compressed stream. This filter follows the stream as the library
// parses it and takes every COMPRESS2 subnegotiation out before the library sees it; the bytes
// after it stay what they are, text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zdproxy {

class CompressionFilter {
 public:
  // The bytes of `in` as the library may see them. A sequence split across calls is followed.
  std::string Feed(std::string_view in);
  // How many compression starts were taken out so far.
  int Removed() const { return removed_; }

 private:
  enum class State { Data, Iac, Option, SbOption, Sb, SbIac, Drop, DropIac };
  void Command(unsigned char c, std::string& out);
  bool Buffered();

  State state_ = State::Data;
  std::size_t sbBytes_ = 0;  // the bytes of the open subnegotiation, as the library buffers them
  int removed_ = 0;
};

}  // namespace zdproxy
