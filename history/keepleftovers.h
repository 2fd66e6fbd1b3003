// What a keep that was cut off can leave under history/ where two directories cannot swap
// names in one step: the year's new entry (".3013.new") and the old one stepped aside for it
// (".3013.old"). The old entry steps aside only once the new one is whole on the disk, so a
// year whose entry is missing has its whole entry among them.
#pragma once

#include <string>
#include <vector>

struct KeepLeftover {
  int Year = 0;
  bool Fresh = false;  // ".new": the entry being made; else ".old", the one it replaces
  std::string Path;    // "history/.3013.new"
};

// Every leftover under history/, by year, the new one before the old.
std::vector<KeepLeftover> FindKeepLeftovers();

// The directory of a year's entry: history/3013.
std::string EntryDir(int year);

// A directory that holds every kept file, each one whole gzip (other files may be there too).
bool EntryIsWhole(const std::string& dir);

// The leftover that stands in for a year whose entry is missing: the whole new entry, else
// the whole old one; nullptr when there is none.
const KeepLeftover* StandIn(int year, const std::vector<KeepLeftover>& leftovers);
