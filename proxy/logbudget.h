// How much of one stream of text a call's log takes: the first `limit` bytes, cut at a line's
// end; of the rest only the count and its last few lines are kept, for the line that says how
// much was left out.
#pragma once

#include <cstddef>
#include <string>

namespace zdproxy {

class LogBudget {
 public:
  static constexpr std::size_t kTailSize = 2048;

  explicit LogBudget(std::size_t limit) : limit_(limit) {}
  // The part of `text` the log still takes (all of it while within the limit).
  std::string Take(const std::string& text);
  std::size_t LeftOut() const { return leftOut_; }
  // The last lines of what was left out since the last call (at most kTailSize bytes, from a
  // line's start when there is one), and forgets them.
  std::string TakeTail();

 private:
  std::size_t limit_, used_ = 0, leftOut_ = 0;
  std::string tail_;
};

}  // namespace zdproxy
