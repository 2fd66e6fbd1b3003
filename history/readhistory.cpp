/*
 * Gathers the years under history/ and the leftovers that stand in for missing ones, unpacks each
 * year's database and keeps the entries of a single game. The years are sorted before anything is
 * read, because the newest readable entry decides the game when the caller names none. A year that
 * fails on the way gets its reason in a list parallel to the years, and those reasons become the
 * left-out lines at the end.
 */
#include "readhistory.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "dosdir.h"
#include "gzipbytes.h"
#include "keepleftovers.h"
#include "keepturn.h"
#include "wholefile.h"

namespace {

// Far more than the largest database the limits allow.
constexpr std::size_t MaxDatabaseBytes = 1 << 20;


// An entry's name is its year: digits only. Anything else under history/ is not an entry.
int EntryYear(const char* name) {
  int n = 0;
  for (const char* c = name; *c; ++c) {
    // Tested before the multiplication, so n stays at 999999 or less and cannot overflow. A longer
    // number gives 0, as does an empty name, and the caller takes 0 for no entry.
    if (!std::isdigit(static_cast<unsigned char>(*c)) || n > 99999) return 0;
    n = n * 10 + (*c - '0');
  }
  return n;
}

struct Entry {
  int year;
  KeptBase base;
};

}  // namespace

bool CurrentGame(GameIdentity& game) {
  std::string bytes, why;
  KeptBase base;
  if (!ReadWhole("DATABASE.ZDH", bytes, MaxDatabaseBytes) || !ParseKeptBase(bytes, base, &why)) return false;
  game = GameIdentity{base.OwnerId, base.MaxXCord};
  return true;
}

TurnHistory ReadHistory(const GameIdentity* game) {
  TurnHistory history;
  std::vector<int> years;
  ffblk block;
  for (int rc = findfirst(HistoryDir, &block); rc == 0; rc = findnext(&block))
    if ((block.ff_attrib & FA_DIREC) && EntryYear(block.ff_name) > 0)
      years.push_back(EntryYear(block.ff_name));
  // What a keep that was cut off left: a missing year is read from its whole leftover, and
  // every leftover is named (the next build mends them; a reader changes nothing).
  std::map<int, std::string> dirs;
  const std::vector<KeepLeftover> leftovers = FindKeepLeftovers();
  std::vector<std::string> notes;
  for (const KeepLeftover& l : leftovers) {
    // Asked again for each leftover, because the loop itself adds years: once one has stood in for
    // a year, the others of that year are only named.
    const bool missing = std::find(years.begin(), years.end(), l.Year) == years.end();
    if (missing && !dirs.count(l.Year))
      if (const KeepLeftover* whole = StandIn(l.Year, leftovers); whole == &l) {
        years.push_back(l.Year);
        dirs[l.Year] = l.Path;
        notes.push_back(EntryDir(l.Year) + " is missing: read from " + l.Path +
                        ", left whole by a keep that was cut off.");
        continue;
      }
    notes.push_back(l.Path + " left over from a keep that was cut off.");
  }
  // The order matters below: entries.back() must be the newest, and the results are promised
  // oldest first.
  std::sort(years.begin(), years.end());

  std::vector<Entry> entries;
  // One reason for each index of years; an empty one means nothing is wrong with that year.
  std::vector<std::string> problems(years.size());
  for (std::size_t i = 0; i < years.size(); ++i) {
    const std::string path = (dirs.count(years[i]) ? dirs[years[i]] : EntryDir(years[i])) +
                             "/DATABASE.ZDH.gz";
    std::string packed, bytes, why;
    Entry e{years[i], {}};
    if (!ReadWhole(path, packed, MaxDatabaseBytes))
      why = errno == ENOENT ? "its database is missing"
            : errno == EINVAL ? "its database is not a plain file"
                              : std::string("its database cannot be read (") +
                                    std::strerror(errno) + ")";
    else if (!GunzipBytes(packed, bytes, MaxDatabaseBytes))
      why = "its database is damaged";
    else if (!ParseKeptBase(bytes, e.base, &why))
      why = "its database is damaged: " + why;
    if (why.empty())
      entries.push_back(std::move(e));
    else
      problems[i] = why;
  }
  // Declared outside the if because game may point to it until the end of the next loop.
  GameIdentity fromNewest;
  if (!game && !entries.empty()) {
    fromNewest = GameIdentity{entries.back().base.OwnerId, entries.back().base.MaxXCord};
    game = &fromNewest;
  }
  for (Entry& e : entries) {
    // Unreadable years have no entry, so positions in entries and years differ and the index is
    // looked up by year.
    const std::size_t i = static_cast<std::size_t>(
        std::find(years.begin(), years.end(), e.year) - years.begin());
    if (e.base.OwnerId != game->OwnerId || e.base.MaxXCord != game->Size) {
      problems[i] = "another game (owner " + e.base.OwnerId + ", galaxy " +
                    std::to_string(e.base.MaxXCord) + ")";
      continue;
    }
    history.Years.push_back(KeptYear{e.year, e.base.OwnerId, OwnFigures(e.base), OtherOwners(e.base)});
  }
  history.Problems = notes;
  for (std::size_t i = 0; i < years.size(); ++i)
    if (!problems[i].empty()) {
      history.LeftOut.push_back(years[i]);
      history.Problems.push_back(std::string(HistoryDir) + "/" + std::to_string(years[i]) +
                                 " left out: " + problems[i] + ".");
    }
  return history;
}
