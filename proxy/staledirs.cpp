#include "staledirs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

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

// What a line directory in `baseFd` holds, when it is this user's own.
enum class Found { NotOurs, Empty, EmptyLongSince, Socket };

Found Look(int baseFd, const char* name) {
  const int dir = ::openat(baseFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return Found::NotOurs;
  struct stat d{}, s{};
  Found found = Found::NotOurs;
  if (::fstat(dir, &d) == 0 && d.st_uid == ::getuid() && (d.st_mode & 07777) == 0700) {
    if (::fstatat(dir, "line", &s, AT_SYMLINK_NOFOLLOW) != 0)
      found = ::time(nullptr) - d.st_mtime > kEmptyForSeconds ? Found::EmptyLongSince : Found::Empty;
    else if (S_ISSOCK(s.st_mode) && s.st_uid == ::getuid())
      found = Found::Socket;
  }
  ::close(dir);
  return found;
}

// Removes the directory `name` and its socket; fails, and leaves it, when anything else is in it.
void Remove(int baseFd, const std::string& name, bool withSocket) {
  const int dir = ::openat(baseFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return;
  if (withSocket) ::unlinkat(dir, "line", 0);
  ::close(dir);
  ::unlinkat(baseFd, name.c_str(), AT_REMOVEDIR);
}

}  // namespace

void RemoveStaleLineDirectories(const std::string& base) {
  const int baseFd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (baseFd < 0) return;
  DIR* listing = ::fdopendir(::dup(baseFd));
  if (!listing) {
    ::close(baseFd);
    return;
  }
  // The directories are looked at first and the sockets in use read after: a gateway whose
  // socket was there when its directory was looked at is in the list, however new it is.
  std::vector<std::string> sockets, empty;
  while (const dirent* e = ::readdir(listing)) {
    if (!LineDirectoryName(e->d_name)) continue;
    const Found f = Look(baseFd, e->d_name);
    if (f == Found::Socket) sockets.push_back(e->d_name);
    if (f == Found::EmptyLongSince) empty.push_back(e->d_name);
  }
  ::closedir(listing);
  std::set<std::string> held;
  if (HeldSockets(&held)) {  // otherwise which are gone cannot be told: none is
    for (const std::string& name : sockets)
      if (!held.count(name)) Remove(baseFd, name, true);
    for (const std::string& name : empty) Remove(baseFd, name, false);
  }
  ::close(baseFd);
}

}  // namespace zdproxy
