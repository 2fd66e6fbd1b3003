/*
 * Lets text through up to a byte limit, then only counts it and keeps a rolling tail until
 * TakeTail collects that.
 */
#include "logbudget.h"

namespace zdproxy {

std::string LogBudget::Take(const std::string& text) {
  if (used_ >= limit_) {
    leftOut_ += text.size();
    tail_ += text;
    if (tail_.size() > 2 * kTailSize) tail_.erase(0, tail_.size() - kTailSize);
    return {};
  }
  if (used_ + text.size() <= limit_) {
    used_ += text.size();
    return text;
  }
  // Up to the last line end that fits: the log ends with a whole line.
  std::size_t room = limit_ - used_;
  // With a limit of 10 and 4 used, "ab\ncdefgh" has room for 6: the line end at index 2 fits, so 3
  // bytes are kept.
  std::size_t end = text.rfind('\n', room - 1);
  std::size_t keep = end == std::string::npos ? 0 : end + 1;
  // Closes the budget even when the cut left room, so no later short text slips in after the gap.
  used_ = limit_;
  leftOut_ += text.size() - keep;
  tail_ = text.substr(keep);
  if (tail_.size() > 2 * kTailSize) tail_.erase(0, tail_.size() - kTailSize);
  return text.substr(0, keep);
}

std::string LogBudget::TakeTail() {
  std::string tail;
  tail.swap(tail_);
  if (tail.size() > kTailSize) {
    tail.erase(0, tail.size() - kTailSize);
    std::size_t line = tail.find('\n');
    if (line != std::string::npos && line + 1 < tail.size()) tail.erase(0, line + 1);
  }
  return tail;
}

}  // namespace zdproxy
