#include "previewlisting.h"

#include <cstdio>
#include <string>
#include <vector>

#include "orderplan.h"
#include "previewtext.h"

const char PreviewHeading[] =
    "  The orders as the output phase would type them now (unsaved changes included)";

namespace {

// The lines of every preview opened in this run; a window's items index into them.
std::vector<std::string> Lines;

}  // namespace

void FillPreviewList(DISPLAYPARMS& list) {
  list.Heading1 = PreviewHeading;
  list.Heading2 = "";
  list.PrintFcn = PrintPreviewLine;
  std::vector<std::string> lines = PreviewLines(PlanOrders());
  // A list holds at most MaxDisplayLines items: the last says where the rest is.
  if (lines.size() > static_cast<std::size_t>(MaxDisplayLines)) {
    lines.resize(MaxDisplayLines - 1);
    lines.push_back("(More orders follow: save, then run zdhinout preview to see them all.)");
  }
  for (const std::string& line : lines) {
    Lines.push_back("  " + line);
    list.Append(static_cast<int>(Lines.size() - 1));
  }
}

void PrintPreviewLine(char* Line, int Item) {
  const std::string text = Item >= 0 && static_cast<std::size_t>(Item) < Lines.size() ? Lines[Item] : "";
  std::snprintf(Line, maxLineLength + 1, "%s", text.c_str());
}
