#include "storedlines.h"

#include <cstdio>

namespace {

// The lines of every such listing opened in this run; a window's items index into them.
std::vector<std::string> Stored;

}  // namespace

void ListStoredLines(DISPLAYPARMS& list, std::vector<std::string> lines, const std::string& cut) {
  if (lines.size() > static_cast<std::size_t>(MaxDisplayLines)) {
    lines.resize(MaxDisplayLines - 1);
    lines.push_back(cut);
  }
  list.PrintFcn = PrintStoredLine;
  for (std::string& line : lines) {
    Stored.push_back(std::move(line));
    list.Append(static_cast<int>(Stored.size() - 1));
  }
}

void PrintStoredLine(char* Line, int Item) {
  const bool known = Item >= 0 && static_cast<std::size_t>(Item) < Stored.size();
  std::snprintf(Line, maxLineLength + 1, "%s", known ? Stored[Item].c_str() : "");
}
