/*
 * Lists the receipt's lines, indented by two blanks, through ListStoredLines, which sets the print
 * function and the items.
 */
#include "receiptlisting.h"

#include <string>
#include <vector>

#include "receiptlines.h"
#include "storedlines.h"

const char ReceiptHeading[] = "  What the game's lists showed of the orders after the last output phase";
const char NoReceiptText[] = "No receipt yet: RECEIPT.ZDH is written by the output phase.";

void FillReceiptList(DISPLAYPARMS& list) {
  list.Heading1 = ReceiptHeading;
  list.Heading2 = "";
  std::vector<std::string> read;
  // When the receipt cannot be read, the list shows one explanatory line instead of staying empty.
  if (!ReadReceiptLines(read)) read = {NoReceiptText};
  std::vector<std::string> lines;
  for (const std::string& line : read) lines.push_back("  " + line);
  ListStoredLines(list, std::move(lines), "  (More lines follow: zdhinout receipt prints them all.)");
}
