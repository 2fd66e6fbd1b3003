// GIVEN.ZDH: the orders of a game year with the game's answers, across the year's runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "scratch.h"
#include "yearorders.h"

namespace {

// Binary mode leaves each CR LF pair as it is; the cut positions and the byte-for-byte comparison
// below count on that. A file that cannot be opened reads as an empty string.
std::string Read(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Three orders that between them fill different fields, so a field lost or swapped in the file
// shows up in the comparison. Records count from 1, so entry 0 of the start stays at its defaults.
OrdersOfYear AYear() {
  OrdersOfYear y;
  y.year = 3012;
  y.start.resize(3);
  y.start[1].ZDFleet = 1;
  y.start[1].Units[FullTT] = 2;
  y.start[2].ZDFleet = 2;
  // A negative coordinate, to see that the sign survives the text form.
  y.start[2].XCord = -1;
  GivenOrder load{OrderKind::Load, "Fleet 1: load 3 troop transports"};
  load.record = 1;
  load.value = 3;
  // Only this order has an answer; the other two keep an empty one, which must come back empty
  // without shifting the lines after it.
  load.answer = "Fleet 1 has no empty transports.";
  GivenOrder move{OrderKind::Starbase, "Starbase 2: move to 6,4"};
  move.record = 2;
  move.base.Mission = 1;
  move.base.XDest = 6;
  move.base.YDest = 4;
  GivenOrder detach{OrderKind::Detach, "Fleet 2: detach 1 destroyer as a new fleet"};
  // The new fleet's record, 3, lies past the last start entry, 2: a detached fleet did not exist
  // when the year began.
  detach.record = 3;
  detach.source = 2;
  detach.fleet.Units[Destroyer] = 1;
  detach.merged = true;
  y.orders = {load, move, detach};
  return y;
}

TEST(OrdersOfYear, SavedAndReadBackWhole) {
  zdtest::ScratchDir dir;
  const OrdersOfYear y = AYear();
  ASSERT_TRUE(SaveOrdersOfYear(y));
  OrdersOfYear back;
  ASSERT_TRUE(ReadOrdersOfYear(back));
  EXPECT_EQ(back.year, 3012);
  ASSERT_EQ(back.start.size(), 3u);
  EXPECT_EQ(back.start[1].Units[FullTT], 2);
  EXPECT_EQ(back.start[2].XCord, -1);
  ASSERT_EQ(back.orders.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const GivenOrder &a = y.orders[i], &b = back.orders[i];
    EXPECT_EQ(b.kind, a.kind);
    EXPECT_EQ(b.words, a.words);
    EXPECT_EQ(b.answer, a.answer);
    EXPECT_EQ(b.record, a.record);
    EXPECT_EQ(b.source, a.source);
    EXPECT_EQ(b.value, a.value);
    EXPECT_EQ(b.merged, a.merged);
    EXPECT_EQ(int{b.base.XDest}, int{a.base.XDest});
    EXPECT_EQ(int{b.fleet.Units[Destroyer]}, int{a.fleet.Units[Destroyer]});
  }
  // A file cut short is not read at all.
  const std::string whole = Read(OrdersOfYearFile);
  // The three cuts hit different places: without the last 3 bytes the closing line lacks its full
  // stop and line end, half the size stops within the body, and 5 bytes leave just "Order" of the
  // heading.
  for (std::size_t cut : {whole.size() - 3, whole.size() / 2, std::size_t{5}}) {
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // read.
    std::ofstream(OrdersOfYearFile, std::ios::binary | std::ios::trunc) << whole.substr(0, cut);
    OrdersOfYear partial;
    EXPECT_FALSE(ReadOrdersOfYear(partial)) << cut;
  }
}

// A file as earlier runs wrote it: its kind numbers keep their meaning, and a number that is no
// kind makes the file unreadable rather than misread.
TEST(OrdersOfYear, TheKindNumbersOfTheFileStay) {
  zdtest::ScratchDir dir;
  const std::string fleet = " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
  std::string text = "Orders given in 3012\r\nstart 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0\r\n";
  // Every order is alike except for its number, and the closing line is left off so that both
  // files below can be built from the same text.
  for (int code = 0; code <= 8; ++code)
    text += "order " + std::to_string(code) + " 1 0 0 0" + fleet + "\r\nwords w\r\nanswer \r\n";
  // The index is the number in the file: 0 is Tax, 4 is Detach, 8 is Starbase.
  const OrderKind kinds[] = {OrderKind::Tax,     OrderKind::Clear, OrderKind::Load,
                             OrderKind::Unload,  OrderKind::Detach, OrderKind::Mission,
                             OrderKind::Roe,     OrderKind::Speed, OrderKind::Starbase};
  std::ofstream(OrdersOfYearFile, std::ios::binary) << text << "End of the orders given.\r\n";
  OrdersOfYear read;
  ASSERT_TRUE(ReadOrdersOfYear(read));
  ASSERT_EQ(read.orders.size(), 9u);
  for (int code = 0; code <= 8; ++code) EXPECT_EQ(read.orders[code].kind, kinds[code]) << code;
  // Saving what was just read must give the same bytes, which pins the writer to the same numbers
  // and layout as the reader.
  ASSERT_TRUE(SaveOrdersOfYear(read));
  EXPECT_EQ(Read(OrdersOfYearFile), text + "End of the orders given.\r\n");

  // The tenth order carries 9, one past the last kind. The rest is well formed and the closing
  // line is there, so the number alone can make the read fail.
  std::ofstream(OrdersOfYearFile, std::ios::binary | std::ios::trunc)
      << text << "order 9 1 0 0 0" << fleet << "\r\nwords w\r\nanswer \r\nEnd of the orders given.\r\n";
  EXPECT_FALSE(ReadOrdersOfYear(read));
}

// The input phase of another year drops the file; of the same year it keeps it.
TEST(OrdersOfYear, TheInputPhaseOfTheNextYearStartsAnew) {
  zdtest::ScratchDir dir;
  ASSERT_TRUE(SaveOrdersOfYear(AYear()));
  ResetOrdersOfYear(3012);
  OrdersOfYear kept;
  EXPECT_TRUE(ReadOrdersOfYear(kept));
  ResetOrdersOfYear(3013);
  // The file has to be gone, not merely emptied: opening it for reading must fail.
  EXPECT_EQ(std::fopen(OrdersOfYearFile, "rb"), nullptr);
}

}  // namespace
