// A fleet record rewritten in place: only its 44 bytes change, the length stays.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dosfile.h"
#include "fleetrecord.h"
#include "zdhinout.h"
#include "scratch.h"
#include "zdhinout.h"

namespace {

using zdtest::ReadFile;

// A database whose header length is odd and whose records follow planets.
void SaveSample() {
  ClearTables();
  std::strcpy(MyOwnerId, "#7");
  NumPlanets = 2;
  NumFleets = 3;
  NumStarbases = 1;
  MaxXCord = MaxYCord = 18;
  TaxRate = 20;
  // NewRate has three digits where TaxRate has two.
  NewRate = 130;
  for (int n = 1; n <= NumFleets; ++n) {
    Fleets[n].XCord = static_cast<int16_t>(n);
    Fleets[n].ZDFleet = static_cast<int16_t>(n);
    // Each fleet gets its own count (10, 20, 30), so a record written into a neighbour's place
    // shows when the tables are loaded again.
    Fleets[n].Units[FullTT] = static_cast<int16_t>(10 * n);
  }
  Starbases[1].XCord = 4;
  std::strcpy(EmpireLineHeading2, "heading");
  SaveBase();
}

// The setup's order matters. The sample is saved into the scratch directory, then loaded again
// because LoadBase sets Fleet1Position, from which the tests work out where a record lies. File is
// opened last, with "r+b", since a "wb" would empty the database before the first write.
struct FleetRecord : ::testing::Test {
  zdtest::ScratchDir dir;
  void SetUp() override {
    SaveSample();
    ClearTables();
    LoadBase();
    File = std::fopen("DATABASE.ZDH", "r+b");
    ASSERT_NE(File, nullptr);
  }
  void TearDown() override {
    // TearDown runs even when the assertion in SetUp failed, and fclose must not be given a null
    // pointer.
    if (File) std::fclose(File);
    File = nullptr;
  }
};

TEST_F(FleetRecord, OnlyTheRecordChanges) {
  const std::string before = ReadFile("DATABASE.ZDH");
  Fleets[2].LoadTT = 0x0102;
  Fleets[2].Units[EmptyTT] = -1;
  Fleets[2].Created = 0x7F7F;
  WriteFleetRecord(2);
  // The file is read while File is still open, so the bytes must have left the stream's own buffer
  // by the time WriteFleetRecord returns.
  const std::string after = ReadFile("DATABASE.ZDH");
  ASSERT_EQ(after.size(), before.size());
  // Record n begins (n - 1) records after Fleet1Position, so fleet 2 covers bytes 44 to 87 counted
  // from there.
  const std::size_t at = static_cast<std::size_t>(Fleet1Position) + sizeof(FLEETS);
  EXPECT_EQ(after.substr(0, at), before.substr(0, at));
  EXPECT_EQ(after.substr(at + sizeof(FLEETS)), before.substr(at + sizeof(FLEETS)));
  EXPECT_EQ(std::memcmp(after.data() + at, &Fleets[2], sizeof(FLEETS)), 0);

  FLEETS written = Fleets[2];
  ClearTables();
  LoadBase();
  EXPECT_EQ(std::memcmp(&Fleets[2], &written, sizeof(FLEETS)), 0);
  EXPECT_EQ(+Fleets[1].Units[FullTT], 10);
  EXPECT_EQ(+Fleets[3].Units[FullTT], 30);
  EXPECT_EQ(+Starbases[1].XCord, 4);
}

TEST_F(FleetRecord, EachRecordIsOnTheDiskBeforeTheNextOrder) {
  // The commit comes after the record reached the file, once per record, on the database.
  std::vector<std::string> committed;
  // The lambda captures nothing and reaches the local vector through this static pointer. It is
  // set in a separate statement because a static's initializer runs only once.
  static std::vector<std::string>* seen;
  seen = &committed;
  const auto host = CommitHandle;
  CommitHandle = [](int handle) {
    seen->push_back(handle == fileno(File) ? ReadFile("DATABASE.ZDH") : "another file");
    return 0;
  };
  Fleets[2].LoadTT = 0;
  Fleets[2].Units[FullTT] = 77;
  WriteFleetRecord(2);
  Fleets[3].Created = 0;
  WriteFleetRecord(3);
  // The host's function goes back before the first ASSERT: a failed one leaves the test at once,
  // and the hook would then keep a pointer to a vector that is gone.
  CommitHandle = host;
  ASSERT_EQ(committed.size(), 2u);
  const std::size_t at = static_cast<std::size_t>(Fleet1Position) + sizeof(FLEETS);
  EXPECT_EQ(std::memcmp(committed[0].data() + at, &Fleets[2], sizeof(FLEETS)), 0);
  // The second snapshot equals the final file, so nothing was written after the last commit.
  EXPECT_EQ(committed[1], ReadFile("DATABASE.ZDH"));
}

TEST_F(FleetRecord, FirstAndLastRecord) {
  const std::string before = ReadFile("DATABASE.ZDH");
  Fleets[1].Speed = 0x4141;
  Fleets[3].Speed = 0x4242;
  WriteFleetRecord(1);
  WriteFleetRecord(3);
  std::string after = ReadFile("DATABASE.ZDH");
  ASSERT_EQ(after.size(), before.size());
  std::string expected = before;
  std::memcpy(&expected[Fleet1Position], &Fleets[1], sizeof(FLEETS));
  std::memcpy(&expected[Fleet1Position + 2 * sizeof(FLEETS)], &Fleets[3], sizeof(FLEETS));
  EXPECT_EQ(after, expected);
}

TEST_F(FleetRecord, NoRecordOutsideTheFleetsIsWritten) {
  const std::string before = ReadFile("DATABASE.ZDH");
  Fleets[0].Speed = 1;
  Fleets[4].Speed = 1;  // past NumFleets: the starbases begin there
  // Counted like the others, record 0 would begin 44 bytes before Fleet1Position, over data that
  // is not a fleet's.
  WriteFleetRecord(0);
  WriteFleetRecord(4);
  WriteFleetRecord(-1);
  EXPECT_EQ(ReadFile("DATABASE.ZDH"), before);
}

}  // namespace
