/*
 * Turns the planned orders into list lines, each indented by two blanks, and passes them to
 * ListStoredLines, which stores the text and sets the print function and the items; only the
 * headings are set here.
 */
#include "previewlisting.h"

#include <string>
#include <vector>

#include "orderplan.h"
#include "previewtext.h"
#include "storedlines.h"

const char PreviewHeading[] =
    "  The orders as the output phase would type them now (unsaved changes included)";

void FillPreviewList(DISPLAYPARMS& list) {
  list.Heading1 = PreviewHeading;
  list.Heading2 = "";
  std::vector<std::string> lines;
  for (const std::string& line : PreviewLines(PlanOrders())) lines.push_back("  " + line);
  ListStoredLines(list, std::move(lines),
                  "  (More orders follow: save, then run zdhinout preview to see them all.)");
}
