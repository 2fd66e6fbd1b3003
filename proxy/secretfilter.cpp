#include "secretfilter.h"

#include <algorithm>

namespace zdproxy {

namespace {
constexpr const char* kStars = "********";
}

void SecretFilter::Watch(std::string_view secret) {
  forms_.clear();
  Also(secret);
}

void SecretFilter::Also(std::string_view form) {
  if (!form.empty() && std::find(forms_.begin(), forms_.end(), form) == forms_.end())
    forms_.push_back(form);
}

std::string SecretFilter::Feed(std::string_view text) { return Pass(text, false); }

std::string SecretFilter::Flush() { return Pass({}, true); }

std::string SecretFilter::Pass(std::string_view text, bool end) {
  std::string all = held_ + std::string(text), out;
  held_.clear();
  if (forms_.empty()) return all;
  std::size_t from = 0;
  for (;;) {
    // The first form found, the longest where two begin at the same byte.
    std::size_t at = std::string::npos, length = 0;
    for (std::string_view form : forms_) {
      const std::size_t found = all.find(form, from);
      if (found < at || (found == at && found != std::string::npos && form.size() > length)) {
        at = found;
        length = form.size();
      }
    }
    if (at == std::string::npos) break;
    // A longer form that the text so far begins, as far as it goes, waits for what follows.
    bool longer = false;
    for (std::string_view form : forms_)
      longer = longer || (form.size() > length && all.size() - at < form.size() &&
                          all.compare(at, std::string::npos, form.data(), all.size() - at) == 0);
    if (longer && !end) break;
    out.append(all, from, at - from).append(kStars);
    from = at + length;
  }
  // The longest end that could be the start of a form waits for what follows.
  std::size_t keep = 0;
  for (std::string_view form : forms_)
    for (std::size_t n = end ? 0 : std::min(form.size() - 1, all.size() - from); n > keep; --n)
      if (all.compare(all.size() - n, n, form.data(), n) == 0) {
        keep = n;
        break;
      }
  out.append(all, from, all.size() - from - keep);
  held_ = all.substr(all.size() - keep);
  return out;
}

}  // namespace zdproxy
