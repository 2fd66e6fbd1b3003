/*
 * Replaces a watched secret with stars in text that arrives in pieces; held_ carries a possible
 * unfinished match from one Feed to the next, and Flush releases it.
 */
#include "secretfilter.h"

namespace zdproxy {

namespace {
constexpr const char* kStars = "********";
}

std::string SecretFilter::Feed(std::string_view text) {
  if (secret_.empty()) {
    std::string out = held_ + std::string(text);
    held_.clear();
    return out;
  }
  std::string all = held_ + std::string(text), out;
  held_.clear();
  std::size_t from = 0;
  for (std::size_t at; (at = all.find(secret_, from)) != std::string::npos; from = at + secret_.size())
    out.append(all, from, at - from).append(kStars);
  // The longest end that could be the start of the secret waits for what follows.
  std::size_t keep = 0;
  // With secret "abcd" and input "xxab", n=3 fails on "xab" and n=2 matches "ab": "xx" goes out,
  // "ab" is held.
  for (std::size_t n = std::min(secret_.size() - 1, all.size() - from); n > 0; --n)
    if (all.compare(all.size() - n, n, secret_.data(), n) == 0) {
      keep = n;
      break;
    }
  out.append(all, from, all.size() - from - keep);
  held_ = all.substr(all.size() - keep);
  return out;
}

std::string SecretFilter::Flush() {
  std::string out = held_;
  held_.clear();
  return out;
}

}  // namespace zdproxy
