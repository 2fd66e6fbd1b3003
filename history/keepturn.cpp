#include "keepturn.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dosdir.h"
#include "dosfile.h"
#include "keepleftovers.h"

const char* const HistoryDir = "history";
const char* const KeptFiles[3] = {"INPUT.ZDH", "REPORT.ZDH", "DATABASE.ZDH"};

std::string KeptPath(int year, const char* file) {
  return EntryDir(year) + "/" + file + ".gz";
}

namespace {

std::string Reason(const std::string& what, int error) {
  return what + " (" + std::strerror(error ? error : EIO) + ")";
}

// Removes a directory and the files in it (an entry holds no directories).
void RemoveEntry(const std::string& dir) {
  ffblk block;
  for (int rc = findfirst(dir.c_str(), &block); rc == 0; rc = findnext(&block))
    std::remove((dir + "/" + block.ff_name).c_str());
  dosrmdir(dir.c_str());
}

// A directory with something in it (an empty one is replaced by a plain rename).
bool HoldsNames(const std::string& dir) {
  ffblk block;
  if (findfirst(dir.c_str(), &block) != 0) return false;
  findclose(&block);
  return true;
}

// Each year with leftovers ends with its whole entry in place and nothing else.
void MendCutOffKeeps() {
  const std::vector<KeepLeftover> leftovers = FindKeepLeftovers();
  if (leftovers.empty()) return;
  for (std::size_t i = 0; i < leftovers.size(); ++i) {
    const int year = leftovers[i].Year;
    if (i > 0 && leftovers[i - 1].Year == year) continue;
    const std::string entry = EntryDir(year);
    if (!EntryIsWhole(entry)) {
      if (const KeepLeftover* whole = StandIn(year, leftovers)) {
        if (HoldsNames(entry)) RemoveEntry(entry);
        std::rename(whole->Path.c_str(), entry.c_str());
      }
    }
  }
  for (const KeepLeftover& l : leftovers) RemoveEntry(l.Path);  // the one put back is gone
  _commitdir(HistoryDir);
}

// One kept file, written and flushed to the disk.
bool WriteKept(const std::string& path, const std::string& bytes, std::string* problem) {
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "wbx");
  bool good = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() &&
              std::fflush(f) == 0 && _commit(fileno(f)) == 0;
  const int error = errno;
  if (f && std::fclose(f) != 0) good = false;
  if (!good) *problem = Reason("cannot write " + path, error ? error : errno);
  return good;
}

bool WriteEntry(const std::string& dir, const std::string (&packed)[3], std::string* problem) {
  for (std::size_t i = 0; i < 3; ++i)
    if (!WriteKept(dir + "/" + KeptFiles[i] + ".gz", packed[i], problem)) return false;
  // The entry's names on the disk at once, before it takes the year's place.
  if (_commitdir(dir.c_str()) != 0) {
    *problem = Reason("cannot flush " + dir, errno);
    return false;
  }
  return true;
}

}  // namespace

bool KeepTurn(int year, const std::string (&packed)[3], std::string* problem) {
  const std::string entry = EntryDir(year);
  const std::string fresh = std::string(HistoryDir) + "/." + std::to_string(year) + ".new";
  const std::string stale = std::string(HistoryDir) + "/." + std::to_string(year) + ".old";
  std::string why;
  if (dosmkdir(HistoryDir) != 0 && errno != EEXIST) {
    *problem = Reason(std::string("cannot make ") + HistoryDir, errno);
    return false;
  }
  MendCutOffKeeps();
  if (dosmkdir(fresh.c_str()) != 0) {
    *problem = Reason("cannot make " + fresh, errno);
    return false;
  }
  if (!WriteEntry(fresh, packed, &why)) {
    RemoveEntry(fresh);
    *problem = why;
    return false;
  }
  if (HoldsNames(entry)) {
    // The old entry goes out and the new one in at once where the file system can swap two
    // names; elsewhere the old entry steps aside for the moment of the second rename (a cut
    // there is mended by the next keep).
    if (dosexchange(fresh.c_str(), entry.c_str()) == 0) {
      RemoveEntry(fresh);
    } else if (std::rename(entry.c_str(), stale.c_str()) != 0 ||
               std::rename(fresh.c_str(), entry.c_str()) != 0) {
      const int error = errno;
      std::rename(stale.c_str(), entry.c_str());
      RemoveEntry(fresh);
      *problem = Reason("cannot replace " + entry, error);
      return false;
    } else {
      RemoveEntry(stale);
    }
  } else if (std::rename(fresh.c_str(), entry.c_str()) != 0) {
    const int error = errno;
    RemoveEntry(fresh);
    *problem = Reason("cannot make " + entry, error);
    return false;
  }
  if (_commitdir(HistoryDir) != 0) {
    *problem = Reason(std::string("cannot flush ") + HistoryDir, errno);
    return false;
  }
  return true;
}
