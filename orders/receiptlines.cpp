#include "receiptlines.h"

#include <cstdio>
#include <cstring>

const char ReceiptFile[] = "RECEIPT.ZDH";
const char ReceiptMark[] = "Receipt:";

bool ReadReceiptLines(std::vector<std::string>& lines, const char* name) {
  lines.clear();
  std::FILE* f = std::fopen(name, "rb");
  if (!f) return false;
  bool found = false;
  std::string line;
  auto end = [&] {
    // DOS text: CR LF line ends, the CRs of the game's own line ends as well.
    while (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == ReceiptMark) {
      found = true;
      lines.clear();
    } else if (found) {
      lines.push_back(line);
    }
    line.clear();
  };
  for (int c; (c = std::fgetc(f)) != EOF && c != 0x1A;) {
    if (c == '\n') end();
    else line += static_cast<char>(c);
  }
  if (!line.empty()) end();
  std::fclose(f);
  return found;
}
