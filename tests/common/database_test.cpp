// DATABASE.ZDH and CONFIG.ZDH: the byte layout, round trips and the failure messages.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "errorexit_throws.h"
#include "safefile.h"
#include "scratch.h"
#include "zdcomm.h"


namespace {

using zdtest::ReadFile;
using zdtest::WriteFile;

// Runs LoadBase and turns its fatal exit into the message; an empty string means that the file
// loaded.
std::string LoadError() {
  try {
    LoadBase();
  } catch (const zdtest::FatalExit& e) {
    return e.what();
  }
  return "";
}

// A small turn with something in every array and distinct values in every field.
void FillSample() {
  // Starting from cleared tables keeps records of an earlier test out of the saved bytes.
  ClearTables();
  std::strcpy(MyOwnerId, "#12");
  NumPlanets = 3;
  for (int i = 1; i <= NumPlanets; ++i) {
    PLANETS& p = Planets[i];
    std::snprintf(p.Name, sizeof p.Name, "Planet %d", i);
    std::strcpy(p.Owner, i == 1 ? "#12" : "None");
    std::strcpy(p.YearSeen, "3004");
    std::strcpy(p.YearScout, "Never");
    p.XCord = static_cast<int16_t>(i * 3);
    p.YCord = static_cast<int16_t>(i * 5);
    p.CurrProd = static_cast<int16_t>(-i);
    // The two bytes of this value differ, so a swapped byte order shows in the file.
    p.Builds[8] = static_cast<int16_t>(0x1234 + i);
  }
  // The count is the highest slot in use, not the number of fleets: slots 2 and 3 are empty but
  // still take up records in the file.
  NumFleets = 4;
  Fleets[1].XCord = 9;
  Fleets[2].XCord = 0;  // a gap
  Fleets[4].XCord = 32;
  Fleets[4].Units[6] = 7;
  NumStarbases = 2;
  Starbases[2].XCord = 13;
  std::strcpy(Starbases[2].Line, "   2  (13,4)");
  NumStatusLines = 1;
  std::strcpy(StatusLines[1].Line, "Tax Rate 20");
  NumEmpireLines = 2;
  std::strcpy(EmpireLines[2].Line, "#3 empire");
  NumReptLines = 17;
  NumMyPlanets = 1;
  // LoadBase refuses a galaxy size other than 18, 27, 36 or 45, so a test that loads its file back
  // has to set one.
  MaxXCord = MaxYCord = 27;
  TaxRate = 20;
  NewRate = 25;
  EnterCmdsOn = 1;
  std::strcpy(StarbaseHeading1, "Num Location");
  std::strcpy(EmpireLineHeading1, "Empire");
  std::strcpy(EmpireLineHeading2, "------");
}

// Builds the expected header from the current globals, so it must run while they hold the counts
// of the file in question. The blank after the last number is part of the length; the sample's
// header has 42 bytes.
std::size_t HeaderLength() {
  char h[200];
  return static_cast<std::size_t>(std::snprintf(
      h, sizeof h, "ZDHELP 1 %s %d %d %d %d %d %d %d %d %d %d %d %d ", MyOwnerId, NumPlanets,
      NumFleets, NumStarbases, NumStatusLines, NumEmpireLines, NumReptLines, NumMyPlanets,
      MaxXCord, MaxYCord, TaxRate, NewRate, EnterCmdsOn));
}

TEST(Database, WriteReadWriteGivesIdenticalFiles) {
  zdtest::ScratchDir dir;
  FillSample();
  SaveBase();
  std::string first = ReadFile("DATABASE.ZDH");
  // Without this, values still in memory would pass the checks even if LoadBase restored nothing.
  ClearTables();
  LoadBase();
  EXPECT_STREQ(MyOwnerId, "#12");
  EXPECT_EQ(NumFleets, 4);
  EXPECT_EQ(Planets[3].Builds[8], 0x1234 + 3);
  EXPECT_EQ(Fleets[4].Units[6], 7);
  EXPECT_STREQ(Starbases[2].Line, "   2  (13,4)");
  EXPECT_STREQ(EmpireLineHeading2, "------");
  SaveBase();
  // Comparing the bytes also covers the fields not checked by name above.
  EXPECT_EQ(ReadFile("DATABASE.ZDH"), first);
}

TEST(Database, LengthAndFleetPositionFollowTheCounts) {
  zdtest::ScratchDir dir;
  FillSample();
  SaveBase();
  std::size_t h = HeaderLength();
  std::string bytes = ReadFile("DATABASE.ZDH");
  // Record sizes are 78 for a planet, 44 for a fleet, 91 for a starbase and 81 for a text line;
  // 243 is the three headings of 81. For the sample: 42 + 234 + 176 + 182 + 243 + 243 = 1120.
  EXPECT_EQ(bytes.size(), h + 78 * 3 + 44 * 4 + 91 * 2 + 81 * (1 + 2) + 243);
  ClearTables();
  LoadBase();
  EXPECT_EQ(static_cast<std::size_t>(Fleet1Position), h + 78 * 3);
  // Fields sit at their record offsets in the file.
  std::size_t planet2 = h + 78;
  // The length is given so that the string includes the zero byte that ends the name.
  EXPECT_EQ(bytes.substr(planet2, 9), std::string("Planet 2\0", 9));
  EXPECT_EQ(static_cast<unsigned char>(bytes[planet2 + 38]), 6);        // XCord
  // Builds starts at offset 60 and slot 8 lies 16 bytes further. Planet 2 holds 0x1234 + 2 =
  // 0x1236, low byte first.
  EXPECT_EQ(static_cast<unsigned char>(bytes[planet2 + 60 + 16]), 0x36);  // Builds[8] low
  EXPECT_EQ(static_cast<unsigned char>(bytes[planet2 + 60 + 17]), 0x12);
  // Fleet n starts 44 * (n - 1) bytes after the first one: 276 + 132 = 408 for fleet 4 of the
  // sample.
  std::size_t fleet4 = Fleet1Position + 44 * 3;
  EXPECT_EQ(static_cast<unsigned char>(bytes[fleet4]), 32);
  EXPECT_EQ(static_cast<unsigned char>(bytes[fleet4 + 30 + 12]), 7);  // Units[6]
  EXPECT_EQ(Fleet1Position + 44 * (NumFleets - 1) + 44, static_cast<int32_t>(h + 78 * 3 + 44 * 4));
}

TEST(Database, IdentificationLengthFollowsOwnerId) {
  struct Case {
    const char* owner;
    std::size_t length;
  } cases[] = {{"#", 11}, {"#1", 12}, {"#12", 13}};
  // The galaxy size may stay 0 here because the file is never loaded back.
  for (const Case& c : cases) {
    zdtest::ScratchDir dir;
    ClearTables();
    std::strcpy(MyOwnerId, c.owner);
    SaveBase();
    std::string bytes = ReadFile("DATABASE.ZDH");
    // "ZDHELP 1 " takes 9 bytes, then come the owner id and a blank: 9 + 2 + 1 = 12 for "#1". The
    // first count follows there.
    EXPECT_EQ(bytes.find("0 0 0"), c.length) << c.owner;
    // No fleets, starbases or lines: the header, then the three headings.
    EXPECT_EQ(bytes.size(), c.length + 24 + 243) << c.owner;
  }
}

TEST(Database, RecordDataStartsRightAfterTheHeaderBlank) {
  // These are the codes of tab, line feed, carriage return and blank. With no planets, the low
  // byte of the fleet's XCord comes right after the header, and a reader that skipped white space
  // there would swallow it and shift the records.
  for (int first : {9, 10, 13, 32}) {
    zdtest::ScratchDir dir;
    ClearTables();
    std::strcpy(MyOwnerId, "#5");
    MaxXCord = MaxYCord = 18;
    NumFleets = 1;
    Fleets[1].XCord = static_cast<int16_t>(first);
    Fleets[1].YCord = 4;
    SaveBase();
    ClearTables();
    LoadBase();
    EXPECT_EQ(Fleets[1].XCord, first);
    EXPECT_EQ(Fleets[1].YCord, 4);
  }
}

TEST(Database, BadFilesEndWithTheirMessages) {
  struct Case {
    const char* what;
    std::string bytes;  // empty: no file at all
    // The lengths can be traced: the header of the truncated file has 38 bytes, so it is 38 + 100
    // = 138 long, while two planets and the headings call for 38 + 156 + 243 = 437. A count out of
    // range is reported ahead of the length, which would be wrong in those files as well.
    std::string message;
  } cases[] = {
      {"missing", "", "Unable to open DATABASE.ZDH file for input."},
      {"foreign", "NOTOURS 1 #1 0 0 0 0 0 0 0 18 18 0 0 1 ",
       "File specified is not an ZDHELP data base file."},
      {"negative count", "ZDHELP 1 #1 0 -1 0 0 0 0 0 18 18 0 0 1 ",
       "DATABASE.ZDH is damaged: -1 fleets where 0 to 501 fit."},
      {"too many planets", "ZDHELP 1 #1 126 0 0 0 0 0 0 18 18 0 0 1 ",
       "DATABASE.ZDH is damaged: 126 planets where 0 to 125 fit."},
      {"too many empire lines", "ZDHELP 1 #1 0 0 0 0 31 0 0 18 18 0 0 1 ",
       "DATABASE.ZDH is damaged: 31 empire lines where 0 to 30 fit."},
      {"truncated", "ZDHELP 1 #1 2 0 0 0 0 0 0 18 18 0 0 1 " + std::string(100, 'x'),
       "DATABASE.ZDH is damaged: 138 bytes long where its counts call for 437."},
      {"no headings", "ZDHELP 1 #1 0 0 0 0 0 0 0 18 18 0 0 1 ",
       "DATABASE.ZDH is damaged: 38 bytes long where its counts call for 281."},
      {"letters in header", "ZDHELP 1 #1 0 0 x 0 0 0 0 18 18 0 0 1 ",
       "DATABASE.ZDH is damaged: bad header numbers."},
  };
  for (const Case& c : cases) {
    zdtest::ScratchDir dir;
    if (!c.bytes.empty()) WriteFile("DATABASE.ZDH", c.bytes);
    ClearTables();
    EXPECT_EQ(LoadError(), c.message) << c.what;
  }
}

// A good file with one thing changed: its length or a number of its header.
TEST(Database, AFileThatDisagreesWithItselfIsDamaged) {
  // Declared outside the block so that the bytes outlive the scratch directory they were saved in.
  std::string good;
  {
    zdtest::ScratchDir dir;
    FillSample();
    SaveBase();
    good = ReadFile("DATABASE.ZDH");
  }
  const std::string header = "ZDHELP 1 #12 3 4 2 1 2 17 1 27 27 20 25 1 ";
  // The cases put other headers in front of the same body. If the sample changes, this stops the
  // test before they run with a header that no longer fits.
  ASSERT_EQ(good.substr(0, header.size()), header);
  const std::string body = good.substr(header.size());
  const std::string size = std::to_string(good.size());
  struct Case {
    const char* what;
    std::string bytes;
    // With one planet fewer counted, the header keeps its length, so the file still has 1120 bytes
    // while its counts call for 1042. The galaxy cases leave the counts right, so that the size is
    // the one thing to complain about.
    std::string message;  // after "DATABASE.ZDH is damaged: "
  } cases[] = {
      {"one byte short", good.substr(0, good.size() - 1),
       std::to_string(good.size() - 1) + " bytes long where its counts call for " + size + "."},
      {"one byte more", good + "A",
       std::to_string(good.size() + 1) + " bytes long where its counts call for " + size + "."},
      {"one planet fewer counted", "ZDHELP 1 #12 2 4 2 1 2 17 1 27 27 20 25 1 " + body,
       size + " bytes long where its counts call for " + std::to_string(good.size() - 78) + "."},
      {"galaxy too large", "ZDHELP 1 #12 3 4 2 1 2 17 1 32767 32767 20 25 1 " + body,
       "galaxy size 32767 by 32767, not 18, 27, 36 or 45."},
      {"no galaxy", "ZDHELP 1 #12 3 4 2 1 2 17 1 0 0 20 25 1 " + body,
       "galaxy size 0 by 0, not 18, 27, 36 or 45."},
      {"between the sizes", "ZDHELP 1 #12 3 4 2 1 2 17 1 27 28 20 25 1 " + body,
       "galaxy size 27 by 28, not 18, 27, 36 or 45."},
  };
  for (const Case& c : cases) {
    zdtest::ScratchDir dir;
    WriteFile("DATABASE.ZDH", c.bytes);
    ClearTables();
    EXPECT_EQ(LoadError(), "DATABASE.ZDH is damaged: " + c.message) << c.what;
  }
  // The unchanged file must load, which shows that the refusals above come from the changes.
  zdtest::ScratchDir dir;
  WriteFile("DATABASE.ZDH", good);
  ClearTables();
  EXPECT_EQ(LoadError(), "");
}

// Text fields that fill their whole width end within it once loaded; a field that ends
// already keeps every byte behind its end, so a good file saves back unchanged.
TEST(Database, EveryTextFieldEndsWithinItsWidth) {
  zdtest::ScratchDir dir;
  FillSample();
  // The line's text ends at byte 12, so these seven bytes lie behind its end. They have to survive
  // a load and a save.
  std::memcpy(Starbases[2].Line + 20, "\0behind", 7);
  SaveBase();
  const std::string good = ReadFile("DATABASE.ZDH");
  ClearTables();
  LoadBase();
  SaveBase();
  EXPECT_EQ(ReadFile("DATABASE.ZDH"), good);

  std::string full = good;
  // The headings are the last 3 * 81 bytes of the file. Filled to the brim, they have no ending
  // zero until the load supplies one.
  std::memset(full.data() + full.size() - 3 * 81, 'A', 3 * 81);  // the three headings
  const std::size_t planet1 = HeaderLength();
  // 21 + 5 + 6 + 6 = 38 bytes, up to but not including XCord. The last byte of each field becomes
  // its end, which leaves 20, 4, 5 and 5 characters.
  std::memset(full.data() + planet1, 'N', 38);  // name, owner and both years of planet 1
  WriteFile("DATABASE.ZDH", full);
  ClearTables();
  LoadBase();
  EXPECT_EQ(std::string(EmpireLineHeading2), std::string(80, 'A'));
  EXPECT_EQ(std::string(EmpireLineHeading1), std::string(80, 'A'));
  EXPECT_EQ(std::string(StarbaseHeading1), std::string(80, 'A'));
  EXPECT_EQ(std::string(Planets[1].Name), std::string(20, 'N'));
  EXPECT_EQ(std::string(Planets[1].Owner), std::string(4, 'N'));
  EXPECT_EQ(std::string(Planets[1].YearSeen), std::string(5, 'N'));
  EXPECT_EQ(std::string(Planets[1].YearScout), std::string(5, 'N'));
  EXPECT_STREQ(Planets[2].Name, "Planet 2");
}

TEST(Database, A501stFleetFromADetachIsKept) {
  zdtest::ScratchDir dir;
  ClearTables();
  std::strcpy(MyOwnerId, "#1");
  MaxXCord = MaxYCord = 45;
  // The tables and the load both have room for one fleet above MaxFleets, so this count must not
  // be treated as damage.
  NumFleets = MaxFleets + 1;
  Fleets[MaxFleets + 1].XCord = 3;
  SaveBase();
  ClearTables();
  LoadBase();
  EXPECT_EQ(NumFleets, MaxFleets + 1);
  EXPECT_EQ(Fleets[MaxFleets + 1].XCord, 3);
}

// An empty id would leave nothing between two blanks of the header, and a reader going word by
// word would take the first count for the owner. A "?" keeps the words in their places.
TEST(Database, OwnerIdThatCannotBeReadBackIsWrittenAsAWord) {
  zdtest::ScratchDir dir;
  ClearTables();
  MaxXCord = MaxYCord = 36;
  SaveBase();  // empty owner id
  ClearTables();
  LoadBase();
  EXPECT_STREQ(MyOwnerId, "?");
}

TEST(Config, DefaultsAreWrittenWhenTheFileIsMissing) {
  zdtest::ScratchDir dir;
  ClearTables();
  LoadCFGData();
  // The order is Version, Port, Baud, Year, Spare, CurrYear.
  EXPECT_EQ(ReadFile("CONFIG.ZDH"), "1 2 0 3000 0 3000");
  EXPECT_EQ(Port, 2);
  EXPECT_EQ(CurrYear, 3000);
}

TEST(Config, RoundTripsAnUnsignedBaud) {
  zdtest::ScratchDir dir;
  ClearTables();
  Version = 1;
  Port = 3;
  // Above 32767, the most a signed 16-bit number holds; read as one it would come back as -7936.
  Baud = 57600;
  Year = 3010;
  CurrYear = 3012;
  SaveCFGData();
  EXPECT_EQ(ReadFile("CONFIG.ZDH"), "1 3 57600 3010 0 3012");
  ClearTables();
  LoadCFGData();
  EXPECT_EQ(Baud, 57600);
  EXPECT_EQ(CurrYear, 3012);
}

// Reading stops at the "x": the values before it are taken, and the 7 behind it does not reach
// Spare, which stays at 5.
TEST(Config, AShortOrBadFileKeepsTheEarlierValues) {
  zdtest::ScratchDir dir;
  WriteFile("CONFIG.ZDH", "1 4 2400 x 7 9");
  ClearTables();
  Year = 2999;
  Spare = 5;
  LoadCFGData();
  EXPECT_EQ(Port, 4);
  EXPECT_EQ(Baud, 2400);
  EXPECT_EQ(Year, 2999);
  EXPECT_EQ(Spare, 5);
}

TEST(Files, AFailedSaveKeepsTheOldFile) {
  zdtest::ScratchDir dir;
  FillSample();
  SaveBase();
  std::string before = ReadFile("DATABASE.ZDH");
  SafeFile::MakeTemp = [](char*, int, int) {  // the temporary file cannot be created
    errno = EROFS;
    return -1;
  };
  // Makes the tables differ from the file, so a save that went through would change its bytes.
  NumPlanets = 1;
  std::string message;
  try {
    SaveBase();
  } catch (const zdtest::FatalExit& e) {
    message = e.what();
  }
  // The hook is shared by the whole program, so it is put back before the checks and before
  // another test saves.
  SafeFile::MakeTemp = ::mkostemps;
  EXPECT_EQ(message, "Unable to open DATABASE.ZDH file for output.");
  EXPECT_EQ(ReadFile("DATABASE.ZDH"), before);
}

// The planner's save: the failure comes back as the fatal save's message, the program goes on,
// the old file stays; once the disk takes the data again the same call writes it.
TEST(Files, TrySaveBaseReturnsTheFailureInsteadOfEnding) {
  zdtest::ScratchDir dir;
  FillSample();
  SaveBase();
  const std::string before = ReadFile("DATABASE.ZDH");
  NumPlanets = 1;
  struct Case {
    int (*sync)(int);
    const char* failure;  // nullptr: saved
  } cases[] = {
      {[](int) { errno = ENOSPC; return -1; }, "Unable to write DATABASE.ZDH file; the old file is kept."},
      {::fsync, nullptr},
  };
  for (const Case& c : cases) {
    SafeFile::Sync = c.sync;
    // A starting value that is neither result, so a call that throws cannot pass for a successful
    // save.
    const char* failure = "not called";
    EXPECT_NO_THROW(failure = TrySaveBase());
    SafeFile::Sync = ::fsync;
    if (c.failure) {
      EXPECT_STREQ(failure, c.failure);
      EXPECT_EQ(ReadFile("DATABASE.ZDH"), before);
    } else {
      EXPECT_EQ(failure, nullptr);
      ClearTables();
      LoadBase();
      // The value comes from the file, as the tables were cleared before the load: the change made
      // before the failed save was not lost.
      EXPECT_EQ(NumPlanets, 1);
    }
  }
}

}  // namespace
