// Reading the kept years back: each entry's figures from its own database, entries that cannot
// be read or belong to another game named once and left out, and history/ never changed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gzipbytes.h"
#include "keepturn.h"
#include "readhistory.h"
#include "scratch.h"
#include "turnfixture.h"

namespace {

using zdtest::ReadFile;
using zdtest::WriteFile;

// Builds a turn of two planets, of which only the first belongs to the owner. The #7 planet adds a
// production of 9 that must stay out of the owner's figures: with prod 10 the tests expect
// Own.CurrProd to be 10, not 19.
zdtest::FixtureTurn Turn(const char* owner, int size, int prod) {
  zdtest::FixtureTurn t;
  t.ownerId = owner;
  t.size = size;
  t.planets = {{owner, prod, prod, 1, 1, 1, "3001 "}, {"#7", 9, 12, 0, 0, 0, "3000 "}};
  return t;
}

// Also overwrites the three turn files in the current directory, so DATABASE.ZDH there is the one
// of the last turn kept. The function returns void because ASSERT_TRUE needs that; a failed
// assertion leaves this helper only, and the calling test goes on.
void Keep(int year, const zdtest::FixtureTurn& t) {
  zdtest::WriteTurn(t);
  std::string problem;
  ASSERT_TRUE(zdtest::KeepWrittenTurn(year, &problem)) << problem;
}

// Leaves the years in the order the reader gave them, so comparing the result checks the order
// too.
std::vector<int> Years(const TurnHistory& h) {
  std::vector<int> years;
  for (const KeptYear& y : h.Years) years.push_back(y.Year);
  return years;
}

// Every file and directory under history/ with its bytes and its change time.
std::map<std::string, std::string> Snapshot() {
  // Needs history/ to exist, since the iterator throws on a missing directory. A directory's
  // change time moves when a name in it is added or removed, so comparing two snapshots also shows
  // a file that was made and deleted in between.
  std::map<std::string, std::string> all;
  for (const auto& e : std::filesystem::recursive_directory_iterator("history")) {
    struct stat st {};
    stat(e.path().c_str(), &st);
    all[e.path().string()] =
        std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
        (e.is_regular_file() ? ReadFile(e.path().string()) : "(dir)");
  }
  return all;
}

std::string Gzip(const std::string& bytes) {
  std::string packed;
  GzipBytes(bytes, packed);
  return packed;
}

// A kept database of these bytes in history/3002.
void Keep3002(const std::string& db) { WriteFile(KeptPath(3002, "DATABASE.ZDH"), Gzip(db)); }

TEST(GzipBytes, RoundTripsAndRefusesAnythingButOneWholeStream) {
  std::string big(300000, 'x');
  // Every seventh byte takes the low eight bits of its index. As 7 and 256 share no factor, all
  // 256 byte values turn up, zero included, among the runs of x.
  for (std::size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>(i);
  std::string out;
  ASSERT_TRUE(GunzipBytes(Gzip(big), out, 1 << 20));
  EXPECT_EQ(out, big);
  const std::string packed = Gzip(big);
  struct Case {
    const char* what;
    std::string bytes;
    // Most bytes the unpacked result may have: 1 << 20 is 1048576, well above the 300000 of the
    // sample, so only the case with 1000 fails for its size.
    std::size_t limit;
  } cases[] = {
      {"cut short", packed.substr(0, packed.size() / 2), 1 << 20},
      {"last byte missing", packed.substr(0, packed.size() - 1), 1 << 20},
      {"a byte too many", packed + "x", 1 << 20},
      {"a flipped byte", [&] {
         std::string b = packed;
         // XOR with a nonzero value changes the byte whatever it was, so this case cannot turn
         // into the intact stream by chance.
         b[b.size() / 2] ^= 0x55;
         return b;
       }(), 1 << 20},
      {"larger than allowed", packed, 1000},
      {"not gzip", big.substr(0, 100), 1 << 20},
      {"empty", "", 1 << 20},
  };
  for (const Case& c : cases) EXPECT_FALSE(GunzipBytes(c.bytes, out, c.limit)) << c.what;
}

class ReadHistoryTest : public ::testing::Test {
 protected:
  zdtest::ScratchDir dir;
};

TEST_F(ReadHistoryTest, NoHistoryIsNoYearsAndNoProblems) {
  const GameIdentity game{"#2", 18};
  const TurnHistory h = ReadHistory(&game);
  EXPECT_TRUE(h.Years.empty());
  EXPECT_TRUE(h.Problems.empty());
  // Reading must not create the directory it looks for.
  EXPECT_FALSE(zdtest::Exists("history"));
}

TEST_F(ReadHistoryTest, YearsOldestFirstWithTheirOwnFigures) {
  // Kept out of order on purpose, so that neither the order of keeping nor its reverse gives the
  // expected list.
  Keep(3003, Turn("#2", 18, 30));
  Keep(3001, Turn("#2", 18, 10));
  Keep(3002, Turn("#2", 18, 20));
  const GameIdentity game{"#2", 18};
  const TurnHistory h = ReadHistory(&game);
  EXPECT_EQ(Years(h), (std::vector<int>{3001, 3002, 3003}));
  ASSERT_EQ(h.Years.size(), 3u);
  EXPECT_EQ(h.Years[0].Own.CurrProd, 10);
  EXPECT_EQ(h.Years[1].Own.CurrProd, 20);
  EXPECT_EQ(h.Years[2].Own.CurrProd, 30);
  EXPECT_TRUE(h.Problems.empty());
}

// Each way an entry can go bad: named in one line, left out, the others shown.
TEST_F(ReadHistoryTest, AnEntryThatCannotBeReadIsNamedAndLeftOut) {
  // The hand-made headers with single-digit counts are 38 bytes long: 162 more make the 200 bytes
  // reported, and 243 more the 281 called for. The galaxy of 17 therefore has the right length and
  // fails for its size alone.
  struct Case {
    const char* what;
    std::function<void()> spoil;  // spoils history/3002
    const char* named;
  } cases[] = {
      {"flipped bytes", [] {
         std::string b = ReadFile(KeptPath(3002, "DATABASE.ZDH"));
         // Starts past gzip's ten-byte fixed header, so the file still begins as gzip and the
         // damage lies further in.
         for (std::size_t i = 12; i < b.size(); i += 5) b[i] ^= 0x5A;
         WriteFile(KeptPath(3002, "DATABASE.ZDH"), b);
       }, "history/3002 left out: its database is damaged."},
      {"cut short", [] {
         std::string b = ReadFile(KeptPath(3002, "DATABASE.ZDH"));
         // The gzip trailer is 8 bytes, so dropping 9 also takes the last byte of the compressed
         // data.
         WriteFile(KeptPath(3002, "DATABASE.ZDH"), b.substr(0, b.size() - 9));
       }, "history/3002 left out: its database is damaged."},
      {"a database of the wrong length",
       [] { Keep3002("ZDHELP 1 #2 0 0 0 0 0 0 0 18 18 0 0 1 " + std::string(162, 'H')); },
       "history/3002 left out: its database is damaged: 200 bytes long where its counts call "
       "for 281."},
      {"too many fleets",
       [] { Keep3002("ZDHELP 1 #2 0 502 0 0 0 0 0 18 18 0 0 1 " + std::string(243, 'H')); },
       "history/3002 left out: its database is damaged: 502 fleets where 0 to 501 fit."},
      {"a galaxy the game does not have",
       [] { Keep3002("ZDHELP 1 #2 0 0 0 0 0 0 0 17 17 0 0 1 " + std::string(243, 'H')); },
       "history/3002 left out: its database is damaged: galaxy size 17 by 17, not 18, 27, 36 "
       "or 45."},
      {"not a database", [] { Keep3002("OTHER 1 #2 0 0 0 0 0 "); },
       "history/3002 left out: its database is damaged: not a database."},
      {"no database", [] { std::remove(KeptPath(3002, "DATABASE.ZDH").c_str()); },
       "history/3002 left out: its database is missing."},
      {"another player", [] { Keep(3002, Turn("#5", 18, 99)); },
       "history/3002 left out: another game (owner #5, galaxy 18)."},
      {"another galaxy", [] { Keep(3002, Turn("#2", 27, 99)); },
       "history/3002 left out: another game (owner #2, galaxy 27)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one scratch directory, so each must start without the entries of the one
    // before.
    std::filesystem::remove_all("history");
    Keep(3001, Turn("#2", 18, 10));
    Keep(3002, Turn("#2", 18, 20));
    Keep(3003, Turn("#2", 18, 30));
    c.spoil();
    // Taken after the spoiling, so that any difference later comes from the reader.
    const auto before = Snapshot();
    const GameIdentity game{"#2", 18};
    const TurnHistory h = ReadHistory(&game);
    EXPECT_EQ(Years(h), (std::vector<int>{3001, 3003}));
    EXPECT_EQ(h.Problems, (std::vector<std::string>{c.named}));
    EXPECT_EQ(h.LeftOut, (std::vector<int>{3002}));
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(ReadHistoryTest, OnlyYearNamedDirectoriesAreEntries) {
  Keep(3001, Turn("#2", 18, 10));
  std::filesystem::create_directory("history/.3002.new");
  std::filesystem::create_directory("history/notes");
  // Has a year for a name but is no directory; neither it nor notes is expected among the
  // problems.
  WriteFile("history/3005", "a file, not an entry");
  const GameIdentity game{"#2", 18};
  const TurnHistory h = ReadHistory(&game);
  EXPECT_EQ(Years(h), (std::vector<int>{3001}));
  // The empty new entry a keep left is no entry, but it is named.
  EXPECT_EQ(h.Problems,
            (std::vector<std::string>{"history/.3002.new left over from a keep that was cut off."}));
}

// A keep cut off between the two renames of a file system that cannot swap names: the year's
// entry is missing, and its new entry (whole) and old one stand beside it. The reader takes
// the whole one, names both, and changes nothing.
TEST_F(ReadHistoryTest, AYearLeftAsLeftoversIsReadFromItsWholeEntryAndNamed) {
  struct Case {
    const char* what;
    // Removing the report alone makes an entry not whole, though the production comes from the
    // database, which is still there.
    const char* spoil;  // a kept file removed, or ""
    std::vector<std::string> named;
    int prod;           // the year's production read back
  } cases[] = {
      {"cut between the renames",
       "",
       {"history/3002 is missing: read from history/.3002.new, left whole by a keep that was "
        "cut off.",
        "history/.3002.old left over from a keep that was cut off."},
       25},
      {"the new entry not whole",
       "history/.3002.new/REPORT.ZDH.gz",
       {"history/.3002.new left over from a keep that was cut off.",
        "history/3002 is missing: read from history/.3002.old, left whole by a keep that was "
        "cut off."},
       20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("history");
    Keep(3001, Turn("#2", 18, 10));
    // The old entry, with production 20; the later keep of the same year has 25, so the figure
    // read back tells which of the two was used.
    Keep(3002, Turn("#2", 18, 20));
    // The new entry of 3002, made as a keep makes it, beside the old one.
    std::filesystem::rename("history/3002", "history/keep");
    // The old entry has been moved aside first, as this keep would otherwise replace it. Every
    // keep must also come before the leftovers are set up, because a keep puts such leftovers in
    // order itself.
    Keep(3002, Turn("#2", 18, 25));
    std::filesystem::rename("history/3002", "history/.3002.new");
    std::filesystem::rename("history/keep", "history/3002");
    std::filesystem::rename("history/3002", "history/.3002.old");
    if (c.spoil[0]) std::filesystem::remove(c.spoil);
    const auto before = Snapshot();
    const GameIdentity game{"#2", 18};
    const TurnHistory h = ReadHistory(&game);
    EXPECT_EQ(Years(h), (std::vector<int>{3001, 3002}));
    ASSERT_EQ(h.Years.size(), 2u);
    EXPECT_EQ(h.Years[1].Own.CurrProd, c.prod);
    EXPECT_EQ(h.Problems, c.named);
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(ReadHistoryTest, WithoutTheGameTheNewestEntryTellsIt) {
  Keep(3001, Turn("#5", 18, 10));
  Keep(3002, Turn("#2", 18, 20));
  Keep(3003, Turn("#2", 18, 30));
  // Keep left the last turn's database here; without removing it CurrentGame would find a game.
  std::remove("DATABASE.ZDH");
  GameIdentity game;
  EXPECT_FALSE(CurrentGame(game));
  // With no game given, 3003 decides: owner #2, galaxy 18. Going by the oldest entry instead would
  // leave only 3001.
  const TurnHistory h = ReadHistory(nullptr);
  EXPECT_EQ(Years(h), (std::vector<int>{3002, 3003}));
  EXPECT_EQ(h.Problems,
            (std::vector<std::string>{"history/3001 left out: another game (owner #5, galaxy 18)."}));
}

TEST_F(ReadHistoryTest, TheCurrentGameIsTheDatabaseOfTheDirectory) {
  // No year is kept here, so the identity can come only from the directory's own database. The
  // owner and size differ from the fixture's defaults of #2 and 18.
  zdtest::WriteTurn(Turn("#11", 36, 10));
  GameIdentity game;
  ASSERT_TRUE(CurrentGame(game));
  EXPECT_EQ(game.OwnerId, "#11");
  EXPECT_EQ(game.Size, 36);
}

}  // namespace
