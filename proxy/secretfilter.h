// Keeps a secret out of a text stream on its way to a log: every occurrence of it becomes
// stars, also one split across pieces (the end of a piece that could begin it is held back
// until the next piece or the end).
#pragma once

#include <string>
#include <string_view>

namespace zdproxy {

class SecretFilter {
 public:
  // The secret's bytes stay where they are (the filter keeps a view of them); an empty one
  // filters nothing.
  void Watch(std::string_view secret) { secret_ = secret; }
  std::string Feed(std::string_view text);
  // What is held back, at the end of the stream.
  std::string Flush();

 private:
  std::string_view secret_;
  std::string held_;
};

}  // namespace zdproxy
