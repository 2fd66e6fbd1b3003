// The planner's preview listing: the lines zdhinout preview prints for the records in memory,
// each window with the lines it opened with, and a list that cannot hold them all says so.
#include <gtest/gtest.h>

#include <string>

#include "errorexit_throws.h"
#include "orderplan.h"
#include "previewlisting.h"
#include "previewtext.h"

namespace {

std::string Item(const DISPLAYPARMS& list, int i) {
  char line[maxLineLength + 1];
  list.PrintFcn(line, list.ItemList[i]);
  return line;
}

void OneFleet(int n, int16_t load, int16_t speed) {
  FLEETS& f = Fleets[n];
  f = FLEETS{};
  f.ZDFleet = static_cast<int16_t>(n);
  f.XCord = f.YCord = 3;
  f.Units[EmptyTT] = 5;
  f.Units[Destroyer] = 1;
  f.LoadTT = load;
  f.Speed = speed;
  f.Status = RevisedSpeed;
}

TEST(PreviewListing, ShowsTheLinesOfTheRecordsAsTheyStandEachWindowItsOwn) {
  ClearTables();
  NumFleets = 1;
  OneFleet(1, 2, 4);
  DISPLAYPARMS first;
  FillPreviewList(first);
  const std::vector<std::string> lines = PreviewLines(PlanOrders());
  ASSERT_EQ(first.NumItems, static_cast<int>(lines.size()));
  for (int i = 0; i < first.NumItems; ++i) EXPECT_EQ(Item(first, i), "  " + lines[i]) << i;
  EXPECT_EQ(first.ItemList[first.NumItems], -1);
  EXPECT_STREQ(first.Heading1, PreviewHeading);

  // An order changed after the first window opened shows in the next; the first keeps its own.
  Fleets[1].LoadTT = 0;
  DISPLAYPARMS second;
  FillPreviewList(second);
  EXPECT_EQ(second.NumItems, first.NumItems - 2);
  EXPECT_EQ(Item(first, 7), "  Fleet 1: load 2 troop transports");
  EXPECT_EQ(Item(second, 7), "  Fleet 1: speed 4 (at most the game's maximum for it)");
}

TEST(PreviewListing, AListTooLongForTheWindowSaysWhereTheRestIs) {
  ClearTables();
  NumFleets = MaxFleets;
  for (int n = 1; n <= MaxFleets; ++n) OneFleet(n, 1, 3);  // two orders, five lines
  DISPLAYPARMS list;
  FillPreviewList(list);
  EXPECT_EQ(list.NumItems, MaxDisplayLines);
  EXPECT_EQ(Item(list, MaxDisplayLines - 1),
            "  (More orders follow: save, then run zdhinout preview to see them all.)");
  EXPECT_EQ(Item(list, MaxDisplayLines - 2).rfind("  ", 0), 0u);
}

}  // namespace
