// Keeps a secret out of a text stream on its way to a log: every occurrence of it becomes
// stars, also one split across pieces (the end of a piece that could begin it is held back
// until the next piece or the end). A secret may be watched in more than one form (its bytes,
// and the text they become in the log): each form is starred.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zdproxy {

class SecretFilter {
 public:
  // The secret's bytes stay where they are (the filter keeps a view of them); an empty one
  // filters nothing. It replaces the forms watched before.
  void Watch(std::string_view secret);
  // One more form of the secret, kept as a view as well; an empty one is left out.
  void Also(std::string_view form);
  std::string Feed(std::string_view text);
  // What is held back, at the end of the stream.
  std::string Flush();

 private:
  // The text held back and `text`, with every form starred; at the `end` nothing is held.
  std::string Pass(std::string_view text, bool end);

  std::vector<std::string_view> forms_;
  std::string held_;
};

}  // namespace zdproxy
