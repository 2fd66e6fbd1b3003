#include "staledirs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <set>

namespace zdproxy {

namespace {

constexpr char kPrefix[] = "zdhproxy-";
constexpr std::size_t kRandomPart = 6;  // mkdtemp's XXXXXX
constexpr time_t kEmptyForSeconds = 60;  // a gateway between making its folder and its socket

// The line directories whose socket some program holds (bound, listening or connected): by
// their names, wherever the path the socket was bound by leads there from.
bool HeldSockets(std::set<std::string>* names) {
  std::ifstream table("/proc/net/unix");
  if (!table) return false;
  std::string line;
  std::getline(table, line);  // the heading
  while (std::getline(table, line)) {
    // Num RefCount Protocol Flags Type St Inode Path: the path is what follows the 7th field.
    std::size_t at = 0;
    for (int field = 0; field < 7 && at != std::string::npos; ++field) {
      at = line.find_first_not_of(' ', at);
      if (at != std::string::npos) at = line.find(' ', at);
    }
    if (at == std::string::npos) continue;
    const std::string path = line.substr(at + 1), end = "/line";
    if (path.size() <= end.size() || path.compare(path.size() - end.size(), end.size(), end) != 0) continue;
    const std::string dir = path.substr(0, path.size() - end.size());
    names->insert(dir.substr(dir.rfind('/') + 1));
  }
  return true;
}

bool LineDirectoryName(const char* name) {
  if (std::strncmp(name, kPrefix, sizeof kPrefix - 1) != 0) return false;
  const char* rest = name + sizeof kPrefix - 1;
  if (std::strlen(rest) != kRandomPart) return false;
  for (const char* c = rest; *c; ++c)
    if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9'))) return false;
  return true;
}

// The directory `name` in `baseFd` when it is this user's own line directory and its gateway
// is gone.
void RemoveIfStale(int baseFd, const char* name, const std::set<std::string>& held) {
  const int dir = ::openat(baseFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return;
  struct stat d{};
  if (::fstat(dir, &d) != 0 || d.st_uid != ::getuid() || (d.st_mode & 07777) != 0700) {
    ::close(dir);
    return;
  }
  struct stat s{};
  const bool hasLine = ::fstatat(dir, "line", &s, AT_SYMLINK_NOFOLLOW) == 0;
  bool stale;
  if (hasLine)
    stale = S_ISSOCK(s.st_mode) && s.st_uid == ::getuid() && !held.count(name);
  else
    stale = ::time(nullptr) - d.st_mtime > kEmptyForSeconds;
  if (stale && hasLine) ::unlinkat(dir, "line", 0);
  ::close(dir);
  // Fails, and leaves it, when anything else is in it.
  if (stale) ::unlinkat(baseFd, name, AT_REMOVEDIR);
}

}  // namespace

void RemoveStaleLineDirectories(const std::string& base) {
  std::set<std::string> held;
  if (!HeldSockets(&held)) return;  // which are gone cannot be told: none is
  const int baseFd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (baseFd < 0) return;
  DIR* listing = ::fdopendir(::dup(baseFd));
  if (!listing) {
    ::close(baseFd);
    return;
  }
  while (const dirent* e = ::readdir(listing))
    if (LineDirectoryName(e->d_name)) RemoveIfStale(baseFd, e->d_name, held);
  ::closedir(listing);
  ::close(baseFd);
}

}  // namespace zdproxy
