/*
 * Finds the entries an interrupted keep left behind and picks the one that can take a year's
 * place. FindKeepLeftovers lists them sorted, and StandIn relies on that order to try the new
 * entry before the old. EntryIsWhole decides by unpacking the kept files in full.
 */
#include "keepleftovers.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "dosdir.h"
#include "gzipbytes.h"
#include "keepturn.h"
#include "wholefile.h"

namespace {

// Far more than the largest capture or report a turn makes.
constexpr std::size_t MaxKeptBytes = std::size_t{1} << 26;

// The year of ".3013.new" or ".3013.old"; 0 for any other name.
int LeftoverYear(const char* name, bool* fresh) {
  const std::size_t n = std::strlen(name);
  // The shortest name that fits has six characters, such as ".1.new"; the check also keeps
  // `ending` behind the leading dot.
  if (n < 6 || name[0] != '.') return 0;
  const char* ending = name + n - 4;
  if (std::strcmp(ending, ".new") != 0 && std::strcmp(ending, ".old") != 0) return 0;
  int year = 0;
  for (const char* c = name + 1; c < ending; ++c) {
    // The limit is tested before the multiplication, so year stays below 1000000 and cannot
    // overflow.
    if (!std::isdigit(static_cast<unsigned char>(*c)) || year > 99999) return 0;
    year = year * 10 + (*c - '0');
  }
  *fresh = ending[1] == 'n';
  return year;
}

}  // namespace

std::string EntryDir(int year) { return std::string(HistoryDir) + "/" + std::to_string(year); }

std::vector<KeepLeftover> FindKeepLeftovers() {
  std::vector<KeepLeftover> found;
  ffblk block;
  for (int rc = findfirst(HistoryDir, &block); rc == 0; rc = findnext(&block)) {
    bool fresh = false;
    const int year = LeftoverYear(block.ff_name, &fresh);
    if (year > 0 && (block.ff_attrib & FA_DIREC))
      found.push_back({year, fresh, std::string(HistoryDir) + "/" + block.ff_name});
  }
  std::sort(found.begin(), found.end(), [](const KeepLeftover& a, const KeepLeftover& b) {
    return a.Year != b.Year ? a.Year < b.Year : a.Fresh > b.Fresh;
  });
  return found;
}

bool EntryIsWhole(const std::string& dir) {
  for (const char* name : KeptFiles) {
    std::string packed, plain;
    if (!ReadWhole(dir + "/" + name + ".gz", packed, MaxKeptBytes) ||
        !GunzipBytes(packed, plain, MaxKeptBytes))
      return false;
  }
  return true;
}

// The result points into `leftovers` and is good only while that vector is unchanged.
const KeepLeftover* StandIn(int year, const std::vector<KeepLeftover>& leftovers) {
  for (const KeepLeftover& l : leftovers)  // the new one comes first
    if (l.Year == year && EntryIsWhole(l.Path)) return &l;
  return nullptr;
}
