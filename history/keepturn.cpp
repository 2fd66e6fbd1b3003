#include "keepturn.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dosdir.h"
#include "gzipbytes.h"
#include "safefile.h"
#include "wholefile.h"

const char* const HistoryDir = "history";
const char* const KeptFiles[3] = {"INPUT.ZDH", "REPORT.ZDH", "DATABASE.ZDH"};

std::string KeptPath(int year, const char* file) {
  return std::string(HistoryDir) + "/" + std::to_string(year) + "/" + file + ".gz";
}

namespace {

std::string Reason(const std::string& what, int error) {
  return what + " (" + std::strerror(error) + ")";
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

bool WriteEntry(const std::string& dir, std::string* problem) {
  for (const char* name : KeptFiles) {
    std::string plain, packed;
    if (!ReadWhole(name, plain)) {
      *problem = Reason(std::string("cannot read ") + name, errno);
      return false;
    }
    if (!GzipBytes(plain, packed)) {
      *problem = std::string("cannot compress ") + name;
      return false;
    }
    const std::string path = dir + "/" + name + ".gz";
    SafeFile out(path.c_str(), "wb");
    errno = 0;
    bool good = out.ok() && std::fwrite(packed.data(), 1, packed.size(), out.get()) ==
                                packed.size();
    good = good && out.commit();
    if (!good) {
      *problem = Reason("cannot write " + path, errno ? errno : EIO);
      return false;
    }
  }
  return true;
}

}  // namespace

bool KeepTurn(int year, std::string* problem) {
  const std::string entry = std::string(HistoryDir) + "/" + std::to_string(year);
  const std::string fresh = std::string(HistoryDir) + "/." + std::to_string(year) + ".new";
  const std::string stale = std::string(HistoryDir) + "/." + std::to_string(year) + ".old";
  std::string why;
  if (dosmkdir(HistoryDir) != 0 && errno != EEXIST) {
    *problem = Reason(std::string("cannot make ") + HistoryDir, errno);
    return false;
  }
  // Leftovers of a keep that was cut off.
  RemoveEntry(fresh);
  RemoveEntry(stale);
  if (dosmkdir(fresh.c_str()) != 0) {
    *problem = Reason("cannot make " + fresh, errno);
    return false;
  }
  if (!WriteEntry(fresh, &why)) {
    RemoveEntry(fresh);
    *problem = why;
    return false;
  }
  if (HoldsNames(entry)) {
    // The old entry goes out and the new one in at once where the file system can swap two
    // names; elsewhere the old entry steps aside for the moment of the second rename.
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
